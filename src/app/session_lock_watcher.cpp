/*
 * Subscribes to sleep, session-lock and screen-saver signals on the D-Bus system and session buses
 * and turns each into a lock: each slot filters for the starting edge, then lock() emits
 * lockRequested and asks AutoLockService to lock now. Nothing is watched until start() runs; its
 * count tells how many of the three subscriptions took.
 */
#include "app/session_lock_watcher.h"

#include "app/auto_lock_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>

namespace {

const QString login1Service = QStringLiteral("org.freedesktop.login1");
const QString login1Path = QStringLiteral("/org/freedesktop/login1");
const QString login1Manager = QStringLiteral("org.freedesktop.login1.Manager");
const QString login1Session = QStringLiteral("org.freedesktop.login1.Session");
const QString screenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

SessionLockWatcher::SessionLockWatcher(QObject *parent)
    : QObject(parent)
{
}

int SessionLockWatcher::start()
{
    int subscribed = 0;
    QDBusConnection system = QDBusConnection::systemBus();
    // Without a system bus both logind subscriptions are skipped and add nothing to the count.
    if (system.isConnected()) {
        if (system.connect(login1Service, login1Path, login1Manager, QStringLiteral("PrepareForSleep"), this,
                           SLOT(onPrepareForSleep(bool))))
            ++subscribed;
        // Our own session's Lock (loginctl lock-session, the desktop's lock
        // action); when logind cannot name it, any session's.
        if (system.connect(login1Service, ownSessionPath(), login1Session, QStringLiteral("Lock"), this,
                           SLOT(onSessionLock())))
            ++subscribed;
    }
    // Empty service and path match any sender and object, so only the interface and member filter.
    QDBusConnection session = QDBusConnection::sessionBus();
    // Desktops publish the screen saver under several names and paths
    // (/ScreenSaver, /org/freedesktop/ScreenSaver): the interface decides.
    if (session.isConnected()
        && session.connect(QString(), QString(), screenSaverInterface, QStringLiteral("ActiveChanged"), this,
                           SLOT(onScreenSaverActiveChanged(bool))))
        ++subscribed;
    return subscribed;
}

QString SessionLockWatcher::ownSessionPath() const
{
    QDBusMessage call = QDBusMessage::createMethodCall(login1Service, login1Path, login1Manager,
                                                       QStringLiteral("GetSessionByPID"));
    // logind maps this process's id to the object path of its session.
    call << quint32(::getpid());
    // Once, at start, and logind answers at once; a short wait at most.
    const QDBusReply<QDBusObjectPath> reply = QDBusConnection::systemBus().call(call, QDBus::Block, 2000);
    // An error or timeout yields an empty path.
    return reply.isValid() ? reply.value().path() : QString();
}

void SessionLockWatcher::onPrepareForSleep(bool starting)
{
    // Only the true edge, about to sleep, locks; the false sent on waking is ignored.
    if (starting)
        lock(QStringLiteral("sleep"));
}

void SessionLockWatcher::onSessionLock()
{
    lock(QStringLiteral("session lock"));
}

void SessionLockWatcher::onScreenSaverActiveChanged(bool active)
{
    // Only activation locks; false is ignored.
    if (active)
        lock(QStringLiteral("screen saver"));
}

void SessionLockWatcher::lock(const QString &reason)
{
    // Emitted before lockNow() runs.
    emit lockRequested(reason);
    AutoLockService::instance().lockNow();
}
