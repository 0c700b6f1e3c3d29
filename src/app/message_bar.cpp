/*
 * Shows one bar at a time: show() appends each bar to history and restarts a single-shot timer
 * whose timeout calls dismiss().
 */
#include "app/message_bar.h"

MessageBar::MessageBar(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBar::dismiss);
}

void MessageBar::show(const QString &text, Kind kind, int durationMs)
{
    m_current = Shown{text, kind, durationMs};
    m_history.append(m_current);
    m_visible = true;
    // start() restarts a running timer, so the replaced bar's remaining time is dropped.
    m_timer.start(durationMs);
    emit changed();
}

void MessageBar::dismiss()
{
    m_timer.stop();
    if (!m_visible)
        return;
    m_visible = false;
    emit changed();
}
