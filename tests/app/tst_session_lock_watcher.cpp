// The vault locks when the machine goes to sleep, the session locks or the
// screen saver starts: python3-dbusmock stands in for logind on a private
// system bus and for the screen saver on the test's session bus, and emits
// the signals the desktop would.

#include "access/fprintd_mock_bus.h"
#include "app/auto_lock_service.h"
#include "app/first_screen.h"
#include "app/navigator.h"
#include "app/screen.h"
#include "app/session_lock_watcher.h"
#include "access/login_screen.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString login1Path = QStringLiteral("/org/freedesktop/login1");
const QString screenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString ownSession = QStringLiteral("/org/freedesktop/login1/session/c1");
const QString otherSession = QStringLiteral("/org/freedesktop/login1/session/c2");

// A screen pushed as the open vault's view; it differs from Screen only in the test view it loads,
// so the checks can tell it apart from LoginScreen.
class VaultScreen : public Screen
{
    Q_OBJECT
public:
    QUrl viewUrl() const override { return view("test/Vault.qml"); }
};

// Calls on org.freedesktop.DBus.Mock, the interface python3-dbusmock puts on each mocked object,
// drive the mock itself: they add sessions and methods and emit signals.
QDBusMessage mockCall(const QString &service, const QString &path, const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, mockInterface, method);
    call.setArguments(args);
    return call;
}

// Has the mock emit `name` from `path` with one boolean argument (or none).
QString emitSignal(QDBusConnection bus, const QString &service, const QString &path, const QString &interface,
                   const QString &name, std::optional<bool> argument)
{
    QVariantList args;
    if (argument)
        args.append(QVariant::fromValue(QDBusVariant(*argument)));
    // EmitSignal takes the interface, the signal name, a D-Bus signature and the argument list.
    // With argument true the call carries "b" and [variant(true)]; with no argument it carries an
    // empty signature and an empty list.
    const QDBusMessage reply = bus.call(mockCall(service, path, QStringLiteral("EmitSignal"),
                                                 {interface, name, argument ? QStringLiteral("b") : QString(),
                                                  QVariant::fromValue(args)}));
    // An empty string means success, so callers compare against QString() and QCOMPARE shows the
    // D-Bus error text when the mock refused.
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage() : QString();
}

bool waitForName(QDBusConnection bus, const QString &name)
{
    // The mock is a separate Python process that owns its name only some time after
    // QProcess::start returns, so the bus is polled for up to 20 seconds.
    return QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(name).value(); }, 20000);
}

} // namespace

class TestSessionLockWatcher : public QObject
{
    Q_OBJECT

private:
    // Started first in initTestCase; the logind mock is launched with --system afterwards and is
    // then looked for on QDBusConnection::systemBus().
    FprintdMockBus m_systemBus; // only its private system bus is used
    // Both mock processes live for the whole test case and are terminated in cleanupTestCase.
    QProcess m_logind;
    QProcess m_screenSaver;

    void startMock(QProcess &process, const QStringList &arguments)
    {
        process.setProgram(QStringLiteral("/usr/bin/python3"));
        process.setArguments(QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
        // ForwardedChannels sends the mock's output to the test's own output; start() does not
        // wait, so readiness is checked with waitForName.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_systemBus.startBus(), qPrintable(m_systemBus.error()));
        // The logind template serves org.freedesktop.login1; the screen saver mock takes its bus
        // name, object path and main interface from the three arguments.
        startMock(m_logind, {QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("logind")});
        startMock(m_screenSaver, {QStringLiteral("--session"), screenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                  screenSaver});
        QDBusConnection system = QDBusConnection::systemBus();
        QDBusConnection session = QDBusConnection::sessionBus();
        QVERIFY(system.isConnected());
        QVERIFY(session.isConnected());
        // Both names must be owned before the mock calls below, or those calls would have no
        // receiver.
        QVERIFY(waitForName(system, login1));
        QVERIFY(waitForName(session, screenSaver));

        // Two sessions; logind names the first as ours.
        for (const char *id : {"c1", "c2"}) {
            // Each call creates a session object under /org/freedesktop/login1/session/<id>;
            // ownSession and otherSession name the objects c1 and c2 made here.
            const QDBusMessage added = system.call(mockCall(login1, login1Path, QStringLiteral("AddSession"),
                                                            {QString::fromLatin1(id), QStringLiteral("seat0"),
                                                             quint32(1000), QStringLiteral("user"), true}));
            QVERIFY2(added.type() != QDBusMessage::ErrorMessage, qPrintable(added.errorMessage()));
        }
        // GetSessionByPID takes a uint32 and returns an object path; the Python body ignores the
        // argument and always answers c1, so c1 counts as this process's session and c2 as someone
        // else's.
        const QDBusMessage method = system.call(mockCall(
            login1, login1Path, QStringLiteral("AddMethod"),
            {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"), QStringLiteral("u"),
             QStringLiteral("o"), QStringLiteral("ret = dbus.ObjectPath('%1')").arg(ownSession)}));
        QVERIFY2(method.type() != QDBusMessage::ErrorMessage, qPrintable(method.errorMessage()));
    }

    void cleanupTestCase()
    {
        // Each mock gets SIGTERM and up to five seconds to exit.
        for (QProcess *process : {&m_logind, &m_screenSaver}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }

    // AutoLockService is a single shared instance, so each test first returns it to its reset
    // state instead of inheriting the previous row's navigator or lock.
    void init() { AutoLockService::instance().resetForTests(); }

    // Each row: a signal that must not lock, then one that must. The second
    // arrives after the first on the same connection, so exactly one
    // request (the second's) shows that the first was ignored.
    void locksOnSleepSessionLockAndScreenSaver_data()
    {
        QTest::addColumn<bool>("systemBus");
        QTest::addColumn<QString>("ignoredPath");
        QTest::addColumn<std::optional<bool>>("ignoredArgument");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<bool>>("argument");
        QTest::addColumn<QString>("reason");
        // PrepareForSleep(false) comes on resume and must not lock; PrepareForSleep(true) comes
        // before sleep and must.
        QTest::newRow("suspend") << true << login1Path << std::optional<bool>(false) << login1Path
                                 << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
                                 << std::optional<bool>(true) << QStringLiteral("sleep");
        // Lock on c2 belongs to another session and is ignored; Lock on c1, the session
        // GetSessionByPID returned, locks. Neither signal has an argument.
        QTest::newRow("session lock") << true << otherSession << std::optional<bool>() << ownSession
                                      << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("Lock")
                                      << std::optional<bool>() << QStringLiteral("session lock");
        // ActiveChanged(false) means the screen saver stopped and must not lock;
        // ActiveChanged(true) must.
        QTest::newRow("screen saver") << false << QStringLiteral("/org/freedesktop/ScreenSaver")
                                      << std::optional<bool>(false) << QStringLiteral("/org/freedesktop/ScreenSaver")
                                      << screenSaver << QStringLiteral("ActiveChanged") << std::optional<bool>(true)
                                      << QStringLiteral("screen saver");
    }

    void locksOnSleepSessionLockAndScreenSaver()
    {
        QFETCH(bool, systemBus);
        QFETCH(QString, ignoredPath);
        QFETCH(std::optional<bool>, ignoredArgument);
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, name);
        QFETCH(std::optional<bool>, argument);
        QFETCH(QString, reason);

        // An open vault on the stack: vaultOpened marks it as open, so a lock request replaces the
        // stack with the unlock screen.
        Navigator nav;
        nav.push(std::make_unique<VaultScreen>());
        AutoLockService &autoLock = AutoLockService::instance();
        attachAutoLock(&nav);
        autoLock.vaultOpened();
        SessionLockWatcher watcher;
        QCOMPARE(watcher.start(), 3);
        // The spies are created after start() and before any signal is emitted, so they record
        // only this row's signals.
        QSignalSpy requested(&watcher, &SessionLockWatcher::lockRequested);
        QSignalSpy locked(&autoLock, &AutoLockService::locked);

        QDBusConnection bus = systemBus ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
        const QString service = systemBus ? login1 : screenSaver;
        // Both signals go from the same mock on one connection and arrive in order; by the time
        // the locking one is handled, the ignored one has already been seen.
        QCOMPARE(emitSignal(bus, service, ignoredPath, interface, name, ignoredArgument), QString());
        QCOMPARE(emitSignal(bus, service, path, interface, name, argument), QString());
        // Once locked fires, requested must hold exactly one emission; a second one would mean the
        // first signal was acted on.
        QVERIFY(locked.wait(10000));
        QCOMPARE(requested.size(), 1);
        // lockRequested's first argument is the reason, e.g. "sleep" for PrepareForSleep(true).
        QCOMPARE(requested.first().first().toString(), reason);
        // Locking leaves a single screen, the login screen; the vault screen is gone from the
        // stack.
        QVERIFY(nav.top<LoginScreen>());
        QCOMPARE(nav.screens().size(), 1);
    }

    // With no vault open there is nothing to lock: the unlock screen (or
    // setup, with what the user typed) stays as it is.
    void noVaultOpenNothingChanges()
    {
        Navigator nav;
        // QPointer becomes null if the screen is deleted, which is how its survival is checked.
        QPointer<Screen> shown = nav.push(std::make_unique<VaultScreen>());
        attachAutoLock(&nav);
        SessionLockWatcher watcher;
        QCOMPARE(watcher.start(), 3);
        QSignalSpy requested(&watcher, &SessionLockWatcher::lockRequested);
        QCOMPARE(emitSignal(QDBusConnection::sessionBus(), screenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"),
                            screenSaver, QStringLiteral("ActiveChanged"), true),
                 QString());
        // With no vault open, locked never fires, so the wait is on the request itself.
        QVERIFY(requested.wait(10000));
        // Deferred deletions are flushed first, so a deleteLater on the shown screen would already
        // have nulled the QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shown);
        QCOMPARE(nav.top<VaultScreen>(), shown.data());
    }
};

// No GUI is needed, but an event loop is: the D-Bus signals and the spies' waits depend on it.
QTEST_GUILESS_MAIN(TestSessionLockWatcher)
#include "tst_session_lock_watcher.moc"
