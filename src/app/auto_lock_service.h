#pragma once

#include "app/screen.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class Navigator;

// Locks the vault after the chosen idle time: asks the app root (which
// chooses the screen to show) to remove every screen and dialog, and with
// them the vault key.
// The idle period runs only while a vault is open: it starts with the first
// successful unlock or creation (vaultOpened) and ends in closeVault(), the
// one place every path that closes the vault goes through (idle lock, the
// settings screen's lock row, every wipe).
class AutoLockService : public QObject
{
    Q_OBJECT
public:
    static AutoLockService &instance();

    // Stores the navigator to clear on a lock.
    void initialize(Navigator *navigator);
    // A vault was opened (unlock, setup, restore): the idle period starts.
    void vaultOpened();
    // Closes the vault: removes every screen and dialog of `navigator`
    // (and with them the vault key), shows `next` alone, then signals
    // vaultClosed(). The idle lock, the lock row and every wipe use it.
    void closeVault(Navigator *navigator, std::unique_ptr<Screen> next);
    // Restarts the idle period (no-op while no vault is open).
    void resetTimer();
    // Cancels the pending lock, if any.
    void stopTimer();
    // Locks at once when a vault is open (the session locked, the machine
    // is going to sleep); nothing otherwise.
    void lockNow();

    bool isTimerPending() const { return m_timer.isActive(); }
    int pendingIntervalMs() const { return m_timer.isActive() ? m_timer.interval() : -1; }
    bool isArmed() const { return m_armed; }

    // Tests shorten a minute; the app never calls this.
    void setMillisecondsPerMinute(int ms) { m_msPerMinute = ms; }
    void resetForTests();

signals:
    // The vault must be locked now (the idle time is over, or lockNow()):
    // the app root answers, in a direct connection, by closeVault() on
    // `navigator` with the screen it chooses.
    void lockRequested(Navigator *navigator);
    // The idle timer locked the vault (after lockRequested()).
    void locked();
    // The vault was closed (lock or wipe), emitted by closeVault() after the
    // screens holding the key were removed (they are deleted on the next
    // turn of the event loop). The service's own connection, made first,
    // ends the idle period before any other receiver runs; others connect
    // to drop what they hold of the vault.
    void vaultClosed();

private:
    AutoLockService();
    void _lockApp();
    void endIdlePeriod();

    QTimer m_timer;
    QPointer<Navigator> m_navigatorKey;
    bool m_armed = false;
    int m_msPerMinute = 60 * 1000;
};
