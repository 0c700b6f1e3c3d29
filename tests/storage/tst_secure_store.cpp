#include "common/app_error.h"
#include "storage/secure_store.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QTest>

namespace {

// QCoro's waitFor does not return when the awaited task throws after it
// suspended, so failures are turned into values inside a coroutine.
template<typename T>
QCoro::Task<QString> failureOf(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (const AppError &error) {
        co_return error.message().isEmpty() ? QStringLiteral("(no message)") : error.message();
    }
    co_return QString();
}

} // namespace

// With a real gnome-keyring in a private D-Bus session (or, in
// keyringMissing, with no session bus at all).
class TestSecureStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void absentKey();
    void keyringMissing();
};

void TestSecureStore::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return; // the variant without a session bus
    // Without the keyring daemon every call would wait for a service that
    // never answers, until the test's time-out: say so at once instead.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const bool registered = bus && QTest::qWaitFor([bus] {
        return bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
    }, 5000);
    QVERIFY2(registered,
             "No Secret Service (org.freedesktop.secrets) on the session bus: gnome-keyring is not "
             "installed or did not start (scripts/bootstrap installs it; tests/run_test.sh --keyring starts it)");
}

void TestSecureStore::roundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ascii") << QStringLiteral("correct horse battery staple");
    QTest::newRow("unicode and spaces") << QStringLiteral("  contraseña 🔐 ñandú  ");
}

void TestSecureStore::roundTrip()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs the keyring session (registered separately)");
    QFETCH(QString, value);
    SecureStore store;
    const QString key = QStringLiteral("round_trip");
    QCoro::waitFor(store.write(key, value));
    QCOMPARE(QCoro::waitFor(store.read(key)), std::optional<QString>(value));
    QCoro::waitFor(store.write(key, QStringLiteral("overwritten")));
    QCOMPARE(QCoro::waitFor(store.read(key)), std::optional<QString>("overwritten"));
    QCoro::waitFor(store.remove(key));
    QCOMPARE(QCoro::waitFor(store.read(key)), std::nullopt);
}

void TestSecureStore::absentKey()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs the keyring session (registered separately)");
    SecureStore store;
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("never_written"))), std::nullopt);
    QCoro::waitFor(store.remove(QStringLiteral("never_written"))); // not an error
}

void TestSecureStore::keyringMissing()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("runs in the variant without a session bus");
    SecureStore store;
    const QString secret = QStringLiteral("must-never-reach-a-file-7c1e");
    const QString writeFailure = QCoro::waitFor(failureOf(store.write(QStringLiteral("k"), secret)));
    QVERIFY(!writeFailure.isEmpty());
    QVERIFY(!writeFailure.contains(secret));
    QVERIFY(!QCoro::waitFor(failureOf(store.read(QStringLiteral("k")))).isEmpty());
    QVERIFY(!QCoro::waitFor(failureOf(store.remove(QStringLiteral("k")))).isEmpty());

    // No plain-text fallback anywhere in the private home and XDG tree.
    const QString root = qEnvironmentVariable("QUARNEL_TEST_ROOT");
    QVERIFY(!root.isEmpty());
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            QVERIFY2(!f.readAll().contains(secret.toUtf8()), qPrintable(f.fileName()));
    }
}

QTEST_GUILESS_MAIN(TestSecureStore)
#include "tst_secure_store.moc"
