#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class Navigator;

// Locks the vault after the chosen idle time: removes every screen and
// dialog (and with them the vault key) and shows the unlock screen alone.
// The idle period runs only while a vault is open: it starts with the first
// successful unlock or creation (vaultOpened) and every lock ends it.
class AutoLockService : public QObject
{
    Q_OBJECT
public:
    static AutoLockService &instance();

    // Stores the navigator to clear on a lock.
    void initialize(Navigator *navigator);
    // A vault was opened (unlock, setup, restore): the idle period starts.
    void vaultOpened();
    // Restarts the idle period (no-op while no vault is open).
    void resetTimer();
    // Cancels the pending lock, if any.
    void stopTimer();

    bool isTimerPending() const { return m_timer.isActive(); }
    int pendingIntervalMs() const { return m_timer.isActive() ? m_timer.interval() : -1; }
    bool isArmed() const { return m_armed; }

    // Tests shorten a minute; the app never calls this.
    void setMillisecondsPerMinute(int ms) { m_msPerMinute = ms; }
    void resetForTests();

signals:
    void locked();

private:
    AutoLockService();
    void _lockApp();

    QTimer m_timer;
    QPointer<Navigator> m_navigatorKey;
    bool m_armed = false;
    int m_msPerMinute = 60 * 1000;
};
