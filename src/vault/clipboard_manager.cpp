#include "vault/clipboard_manager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

ClipboardManager &ClipboardManager::instance()
{
    static ClipboardManager *manager = new ClipboardManager; // lives until the process ends
    return *manager;
}

ClipboardManager::ClipboardManager()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    connect(&m_timer, &QTimer::timeout, this, &ClipboardManager::_clearClipboard);
    // A clearing still pending when the program ends happens now: otherwise
    // the value would stay on the clipboard (a clipboard manager takes over
    // what we own when we exit) with nobody left to clear it.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_timer.isActive())
                _clearClipboard();
        });
    }
}

void ClipboardManager::copy(const QString &text)
{
    m_timer.stop();
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(passwordManagerHintFormat, passwordManagerHintValue);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(data); // takes ownership
    else
        delete data;
    m_timer.start(m_delayMs);
}

void ClipboardManager::_clearClipboard()
{
    m_timer.stop();
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString());
    emit cleared();
}

void ClipboardManager::setClearDelayForTests(int milliseconds)
{
    m_delayMs = milliseconds > 0 ? milliseconds : clearDelayMs;
}
