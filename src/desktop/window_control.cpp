/*
 * Resolves which QWindow to act on, either the one given at construction or the application's
 * top-level window looked up again on each call, and restores, raises and activates it.
 * bringBack() runs isMinimized(), restore() and activate() in that order.
 */
#include "desktop/window_control.h"

#include <QGuiApplication>
#include <QWindow>

WindowControl::WindowControl(QWindow *window)
    : m_window(window)
{
}

QWindow *WindowControl::applicationWindow()
{
    // Returns nullptr when there is no application instance or only a non-GUI QCoreApplication,
    // before any QGuiApplication static is called.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (QWindow *focus = QGuiApplication::focusWindow()) {
        // Climbs both parent and transient-parent links, so a focused child window or dialog
        // yields its owning top-level window.
        while (focus->parent() || focus->transientParent())
            focus = focus->parent() ? focus->parent() : focus->transientParent();
        return focus;
    }
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *candidate : windows) {
        // A minimised window still counts as visible.
        if (candidate->isVisible() && candidate->type() == Qt::Window && !candidate->transientParent())
            return candidate;
    }
    return nullptr;
}

QWindow *WindowControl::window() const
{
    return m_window ? m_window : applicationWindow();
}

bool WindowControl::isMinimized() const
{
    const QWindow *w = window();
    return w && (w->windowStates() & Qt::WindowMinimized);
}

void WindowControl::restore()
{
    if (QWindow *w = window())
        w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized); // keeps maximised/full screen
}

void WindowControl::activate()
{
    QWindow *w = window();
    if (!w)
        return;
    // setVisible rather than show(): show() would drop a maximised state.
    w->setVisible(true);
    w->raise();
    w->requestActivate();
}

void WindowControl::bringBack()
{
    // Only a minimised window has its state changed; activate() runs either way.
    if (isMinimized())
        restore();
    activate();
}
