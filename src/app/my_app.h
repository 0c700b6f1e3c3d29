#pragma once

#include "app/navigator.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ActivityHook;
class QWindow;

// The root: reads nothing itself (the setup flag is handed in, read once at
// start), owns the navigator, the activity hook and the privacy-cover state.
class MyApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by main")
    Q_PROPERTY(Navigator *navigator READ navigator CONSTANT)
    Q_PROPERTY(bool isObscured READ isObscured NOTIFY isObscuredChanged)
public:
    enum class LifecycleState { Resumed, Inactive, Hidden, Paused, Detached };

    explicit MyApp(bool isSetupComplete, QObject *parent = nullptr);
    ~MyApp() override;

    bool isSetupComplete() const { return m_isSetupComplete; }
    Navigator *navigator() const { return m_navigator; }
    ActivityHook *activityHook() const { return m_activityHook; }
    bool isObscured() const { return m_isObscured; }

    // Shows the first screen and starts listening to the platform.
    void start();
    // Also treat a minimised or hidden window as the application hidden.
    void watchWindow(QWindow *window);

    void _onStateChanged(LifecycleState state);

signals:
    void isObscuredChanged();

private:
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onWindowVisibilityChanged();

    const bool m_isSetupComplete;
    Navigator *m_navigator;
    ActivityHook *m_activityHook;
    QPointer<QWindow> m_window;
    bool m_isObscured = false;
    bool m_listening = false;
};
