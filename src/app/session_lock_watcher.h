#pragma once

#include <QObject>
#include <QString>

// Locks the vault when the desktop session locks or the machine goes to
// sleep: logind's PrepareForSleep (true) and the session's Lock on the
// system bus, and the screen saver's ActiveChanged (true) on the session
// bus. A vault left open behind a locked screen or across a suspend is a
// vault anyone with the machine can read.
class SessionLockWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SessionLockWatcher(QObject *parent = nullptr);

    // Subscribes on both buses; a missing bus or service is no error (the
    // idle lock still works). Returns the number of signals subscribed.
    int start();

signals:
    // Emitted once per event, before the vault is locked (tests watch it).
    void lockRequested(const QString &reason);

private slots:
    void onPrepareForSleep(bool starting);
    void onSessionLock();
    void onScreenSaverActiveChanged(bool active);

private:
    void lock(const QString &reason);
    QString ownSessionPath() const;
};
