// The idle lock leaves no copy of the vault key or the master password in
// the running program, measured from outside as an attacker with the user's
// rights would: the real program is started on a vault that setup left, the
// password is typed into the unlock field, an entry's details are opened
// with the pointer, the one-minute idle lock fires, and then every readable
// mapping of the program is searched for the 32 key bytes and for the
// password in UTF-8 and UTF-16: a few seconds after the lock (pool threads
// idle but alive) and again once those threads have ended (their stacks
// kept in the thread library's cache for reuse).

#include "a11y/atspi_tree.h"
#include "app/memory_scan.h"
#include "storage/database_test_support.h"

#include "crypto/crypto_service.h"
#include "crypto/secure_random.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace {

// Letters and digits only, so that every character is one key press.
QString randomPassword(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    SecureRandom::IndexSource source;
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QLatin1Char(alphabet[source.uniformIndex(int(sizeof alphabet - 1))]);
    return text;
}

QString hitList(const QList<MemoryScan::Hit> &hits)
{
    QStringList lines;
    for (const MemoryScan::Hit &hit : hits)
        lines.append(hit.label + QStringLiteral(" at %1 in ").arg(hit.address, 0, 16) + hit.mapping);
    return lines.join(QLatin1Char('\n'));
}

bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(30'000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The first showing node of the program's accessible tree that `matches`,
// read again until one appears or `timeoutMs` has passed.
std::optional<Atspi::Node> waitForNode(qint64 pid, const std::function<bool(const Atspi::Node &)> &matches,
                                       int timeoutMs)
{
    std::optional<Atspi::Node> found;
    (void)QTest::qWaitFor([&] {
        const std::optional<Atspi::Node> tree = Atspi::readTreeOf(pid);
        if (!tree)
            return false;
        for (const Atspi::Node &node : Atspi::showing(*tree)) {
            if (matches(node)) {
                found = node;
                return true;
            }
        }
        return false;
    }, timeoutMs);
    return found;
}

bool isUnlockField(const Atspi::Node &node)
{
    return node.role == QLatin1String("password text") && node.focused;
}

// Threads of process `pid` that a thread pool started and that have not
// ended yet (Qt names them so).
int livePoolThreads(qint64 pid)
{
    int count = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)")
            ++count;
    }
    return count;
}

} // namespace

class TestKeyAfterIdleLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idleLockLeavesNoKeyOrPassword()
    {
        const QString password = randomPassword(24);
        const QString site = QStringLiteral("Harbour Mail");
        const QString username = QStringLiteral("idle.lock.user");
        QList<MemoryScan::Needle> needles;
        {
            // The vault as setup leaves it, with one entry; the key comes
            // from the password and the stored salt, as the program derives it.
            const QByteArray salt = CryptoService::generateSalt();
            const VaultKey key = CryptoService::deriveKeyNow(password, salt);
            SettingsStore &settings = SettingsStore::instance();
            using namespace SettingsKeys;
            QVERIFY(QCoro::waitFor(settings.setString(QLatin1String(masterSalt), QString::fromLatin1(salt.toBase64()))));
            QVERIFY(QCoro::waitFor(settings.setString(
                QLatin1String(masterHash), QString::fromLatin1(CryptoService::hashKeyNow(key).toBase64()))));
            QVERIFY(QCoro::waitFor(settings.setBool(QLatin1String(isSetupComplete), true)));
            // The user's choice in the settings screen.
            QVERIFY(QCoro::waitFor(settings.setInt(QLatin1String(autoLockMinutes), 1)));
            PasswordRecord record{{QStringLiteral("site"), site},
                                  {QStringLiteral("username"), username},
                                  {QStringLiteral("password"), QStringLiteral("entry-secret-value")},
                                  {QStringLiteral("notes"), QString()},
                                  {QStringLiteral("url"), QString()}};
            QVERIFY(await(db().addPassword(record, key)) > 0);
            await(db().closeDatabase());

            needles.append(MemoryScan::Needle::of(QStringLiteral("vault key"), key.data(), key.size()));
            const QByteArray utf8 = password.toUtf8();
            needles.append(MemoryScan::Needle::of(QStringLiteral("password (UTF-8)"),
                                                  reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                  utf8.size()));
            needles.append(MemoryScan::Needle::of(QStringLiteral("password (UTF-16)"),
                                                  reinterpret_cast<const unsigned char *>(password.constData()),
                                                  password.size() * qsizetype(sizeof(QChar))));
        }

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(qEnvironmentVariable("QUARNEL_BIN_DIR") + QStringLiteral("/quarnel-vault"), {});
        QVERIFY(program.waitForStarted());
        const qint64 pid = program.processId();
        const auto stop = qScopeGuard([&] {
            program.kill();
            program.waitForFinished();
        });

        // The unlock screen, its field focused; the password typed key by key.
        QVERIFY(waitForNode(pid, isUnlockField, 60'000));
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), password}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));

        // The entry's row in the list, clicked with the pointer; its details show.
        const std::optional<Atspi::Node> row = waitForNode(
            pid, [&](const Atspi::Node &node) { return node.name == site && !node.extents.isEmpty(); }, 60'000);
        QVERIFY(row);
        const QPoint centre = row->extents.center();
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY(waitForNode(
            pid, [&](const Atspi::Node &node) { return node.name.endsWith(QStringLiteral(": ") + username); }, 30'000));

        // What the scan reads is the program's memory: the open vault's key is in it.
        QVERIFY2(!MemoryScan::scan({needles.first()}, pid).isEmpty(), "the scan does not see the open vault's key");

        // Nothing more is done: the idle lock brings the unlock screen back.
        QVERIFY(waitForNode(
            pid, [](const Atspi::Node &node) { return node.role == QLatin1String("password text"); }, 120'000));
        QTest::qWait(3000); // where a user's attacker would look: soon after the lock
        QList<MemoryScan::Hit> hits = MemoryScan::scan(needles, pid);
        QVERIFY2(hits.isEmpty(), qPrintable(QStringLiteral("soon after the lock:\n") + hitList(hits)));

        // Idle pool threads end after their expiry; their stacks stay mapped.
        QTRY_VERIFY_WITH_TIMEOUT(livePoolThreads(pid) == 0, 90'000);
        hits = MemoryScan::scan(needles, pid);
        QVERIFY2(hits.isEmpty(), qPrintable(QStringLiteral("once the pool threads ended:\n") + hitList(hits)));
        QCOMPARE(program.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestKeyAfterIdleLock)
#include "tst_key_after_idle_lock.moc"
