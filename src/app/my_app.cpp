/*
 * Turns platform application states, and the visibility of a watched window, into one lifecycle
 * state, and from that keeps isObscured, emitting isObscuredChanged only when it flips. start()
 * subscribes to application state changes and shows the first screen through the navigator.
 * watchWindow() adds window visibility as a second source feeding the same _onStateChanged().
 */
#include "app/my_app.h"

#include "app/activity_hook.h"
#include "app/first_screen.h"

#include <QGuiApplication>
#include <QWindow>

MyApp::MyApp(bool isSetupComplete, QObject *parent)
    : QObject(parent)
    , m_isSetupComplete(isSetupComplete)
    , m_navigator(new Navigator(this))
    , m_activityHook(new ActivityHook(this))
{
    initializeNavigatorServices(m_navigator, m_activityHook);
}

MyApp::~MyApp() = default;

void MyApp::start()
{
    // The flag stops repeated start() calls from connecting again, which would run the handler
    // twice per change.
    if (!m_listening) {
        m_listening = true;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &MyApp::onApplicationStateChanged);
    }
    m_navigator->clearAndShow(createFirstScreen(m_isSetupComplete));
}

void MyApp::watchWindow(QWindow *window)
{
    // Drops every connection from the previous window to this object, so only one window feeds
    // visibility at a time.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (window)
        connect(window, &QWindow::visibilityChanged, this, &MyApp::onWindowVisibilityChanged);
}

void MyApp::_onStateChanged(LifecycleState state)
{
    // Inactive and Detached keep the current value: Hidden then Inactive stays obscured until a
    // Resumed arrives.
    bool obscured = m_isObscured;
    switch (state) {
    case LifecycleState::Hidden:
    case LifecycleState::Paused:
        obscured = true;
        break;
    case LifecycleState::Resumed:
        obscured = false;
        break;
    case LifecycleState::Inactive:
    case LifecycleState::Detached:
        break;
    }
    if (obscured != m_isObscured) {
        m_isObscured = obscured;
        emit isObscuredChanged();
    }
}

void MyApp::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        _onStateChanged(LifecycleState::Resumed);
        break;
    case Qt::ApplicationInactive:
        _onStateChanged(LifecycleState::Inactive);
        break;
    case Qt::ApplicationHidden:
        _onStateChanged(LifecycleState::Hidden);
        break;
    case Qt::ApplicationSuspended:
        _onStateChanged(LifecycleState::Paused);
        break;
    }
}

void MyApp::onWindowVisibilityChanged()
{
    if (!m_window)
        return;
    // On this desktop a minimised window only makes the application
    // inactive; it is still hidden from the user, so cover it.
    switch (m_window->visibility()) {
    case QWindow::Minimized:
    case QWindow::Hidden:
        _onStateChanged(LifecycleState::Hidden);
        break;
    case QWindow::Windowed:
    case QWindow::Maximized:
    case QWindow::FullScreen:
    case QWindow::AutomaticVisibility:
        // Only a return from Minimized or Hidden lifts the cover here; a visible window while not
        // obscured changes nothing.
        if (m_isObscured)
            _onStateChanged(LifecycleState::Resumed);
        break;
    }
}
