// The command-line program, run as a subprocess on the same data directory
// as the window program's services in this process.

#include "cli/cli_process.h"

#include "access/access_test_support.h"
#include "storage/database_test_support.h"

#include "access/login_screen.h"
#include "app/my_app.h"
#include "app/navigator.h"
#include "crypto/crypto_service.h"
#include "crypto/password_utils.h"
#include "l10n/app_localizations.h"
#include "storage/app_paths.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "otp/otpauth_uri.h"
#include "support/independent_totp.h"
#include "support/sync_server_process.h"
#include "sync/api_service.h"
#include "sync/device_info_service.h"
#include "sync/sync_endpoint.h"
#include "sync/sync_link.h"
#include "vault/home_page.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

using namespace AccessTest;

namespace {

// Spaces and a non-ASCII emoji make both programs read and derive from the same UTF-8 text.
const QString masterPassword = QStringLiteral("correct horse 🐴 battery");

// The catalogue's strings, against which the CLI's standard error is compared.
const AppLocalizations *texts()
{
    return AppLocalizations::of();
}

QByteArray fileDigest(const QString &path)
{
    // A missing or unreadable file gives an empty digest, which still compares equal between two
    // snapshots.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The vault's files as they are on disk, for "nothing changed" checks. The
// WAL index (-shm) is left out: every reader writes to it.
QList<QByteArray> vaultFiles()
{
    // Names and digests alternate in name order, so comparing two snapshots catches an added,
    // removed or changed file.
    QList<QByteArray> digests;
    const QDir dir(appDataDirectory());
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(QLatin1String("-shm")))
            digests << name.toUtf8() << fileDigest(dir.filePath(name));
    }
    return digests;
}

mode_t modeOf(const QString &path)
{
    struct stat st{};
    // If stat fails the result is 0. Masking with 07777 drops the file-type bits, so a regular
    // file with rw------- compares equal to 0600.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QStringList sitesOf(const QJsonArray &array)
{
    // Order is kept, so tests can check the listing order as well as its contents.
    QStringList sites;
    for (const QJsonValue &value : array)
        sites << value.toObject().value(QStringLiteral("site")).toString();
    return sites;
}

// The damaged-settings message around the path it names.
QPair<QString, QString> damagedParts()
{
    // The marker is passed as the path and the text split around it. For a message shaped "A %1 B"
    // the pair is ("A ", " B").
    const QString marker = QStringLiteral("\x01");
    const QString text = AppLocalizations::of()->cliSettingsDamaged(marker);
    return {text.section(marker, 0, 0), text.section(marker, 1)};
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private:
    // Derived once in initTestCase; its password, key, salt and digest serve every test.
    Vault m_vault;
    // The id addCategory returned, compared with the category_id column of rows the CLI writes.
    qint64 m_work = 0; // category "Work"

    // A vault as setup leaves it, with entries added by the window
    // program's own database service.
    void makeVault()
    {
        // Insertion order matters: tests read the row with id 1 as github.com and id 2 as GitLab.
        // "bank" and "Bank" share a lower-cased site for the ambiguity cases, and Home stays
        // empty.
        m_vault.store();
        // A fixed device id, so the settings hold one before any command runs.
        setString(SettingsKeys::deviceId, QStringLiteral("cli-test-device"));
        m_work = await(db().addCategory(QStringLiteral("Work"), m_vault.key));
        await(db().addCategory(QStringLiteral("Home"), m_vault.key));
        addEntry(QStringLiteral("github.com"), QStringLiteral("octo"), QStringLiteral("gh-secret"), m_work);
        addEntry(QStringLiteral("GitLab"), QStringLiteral("fox"), QStringLiteral("gl-secret"), std::nullopt,
                 QStringLiteral("https://gitlab.com"), QStringLiteral("line 1\nline 2"));
        addEntry(QStringLiteral("bank"), QStringLiteral("me@example.org"), QStringLiteral("b@nk"), m_work);
        addEntry(QStringLiteral("Bank"), QStringLiteral("partner"), QStringLiteral("b2"), std::nullopt);
    }

    qint64 addEntry(const QString &site, const QString &user, const QString &password, std::optional<qint64> category,
                    const QString &url = QString(), const QString &notes = QString())
    {
        // Every text field is given, even when empty, as the window program's records carry them.
        PasswordRecord entry{{QStringLiteral("site"), site},         {QStringLiteral("username"), user},
                             {QStringLiteral("password"), password}, {QStringLiteral("url"), url},
                             {QStringLiteral("notes"), notes}};
        // An invalid QVariant stores NULL, which is what "no category" looks like in the table.
        entry.insert(QStringLiteral("category_id"), category ? QVariant(*category) : QVariant());
        return await(db().addPassword(entry, m_vault.key));
    }

    // Standard input holding only the master password line.
    QByteArray master() const { return lines({m_vault.password}); }

private slots:
    void initTestCase()
    {
        // The key is derived once, and every test reuses it.
        m_vault = Vault::derive(masterPassword);
    }

    void init()
    {
        // Each test starts without a vault: database closed and deleted, settings cleared, and any
        // file left in the data directory removed.
        await(db().closeAndDeleteDatabase());
        clearSettings();
        QDir dir(appDataDirectory());
        for (const QString &name : dir.entryList(QDir::Files))
            QVERIFY(dir.remove(name));
    }

    void initThenTheWindowProgramUnlocks();
    void windowProgramEntriesAreListed_data();
    void windowProgramEntriesAreListed();
    void showPrintsOneEntry();
    void entryLookup_data();
    void entryLookup();
    void addedRowDecryptsIndependently_data();
    void addedRowDecryptsIndependently();
    void editAndRemoveGoThroughTheServices();
    void wrongPasswordChangesNothing_data();
    void wrongPasswordChangesNothing();
    void clearFailures_data();
    void clearFailures();
    void lockedDatabaseFailsClearly();
    void generate_data();
    void generate();
    void exportAndImport();
    void syncWithTheRealServer();
    void oneTimeCodes();
};

void TestCli::initThenTheWindowProgramUnlocks()
{
    // init reads the new password and then its confirmation, one line each.
    const CliRun run = runCli({QStringLiteral("init"), QStringLiteral("--password-stdin")},
                              lines({masterPassword, masterPassword}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    // Standard output stays empty; the confirmation goes to standard error.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errText().trimmed(), texts()->cliVaultCreated());

    // The settings singleton is recreated so this process reads what the subprocess wrote rather
    // than anything it held before.
    SettingsStore::resetInstanceForTests();
    const QJsonObject stored = settingsOnDisk();
    // Lengths of Base64 text: 24 characters encode 16 bytes, and 44 characters (with padding)
    // encode 32 bytes.
    QCOMPARE(stored.value(QStringLiteral("master_salt")).toString().size(), 24);
    QCOMPARE(stored.value(QStringLiteral("master_hash")).toString().size(), 44);
    QCOMPARE(stored.value(QStringLiteral("is_setup_complete")), QJsonValue(true));
    QCOMPARE(stored.value(QStringLiteral("device_id")).toString().size(), 44);
    QCOMPARE(modeOf(SettingsStore::instance().filePath()), mode_t(0600));

    // The window program's unlock screen opens it with the same password.
    MyApp app(true);
    // A fresh setup starts on the login screen, which is checked next.
    app.start();
    LoginScreen *login = app.navigator()->top<LoginScreen>();
    QVERIFY(login);
    login->setPassword(masterPassword);
    QCoro::waitFor(login->_login(std::nullopt, std::nullopt, std::nullopt));
    auto *home = app.navigator()->top<MyHomePage>();
    // On failure the message bar's last text says why the unlock did not go through.
    QVERIFY2(home, qPrintable(app.navigator()->messageBar()->last().text));
    const QByteArray salt = QByteArray::fromBase64(stored.value(QStringLiteral("master_salt")).toString().toLatin1());
    // The home page's key equals one derived here from the stored salt, so both programs derive
    // the same key.
    QVERIFY(home->vaultKey() == CryptoService::deriveKeyNow(masterPassword, salt));

    // A second init refuses to touch it.
    const QList<QByteArray> before = vaultFiles();
    // A different password on the second init: exit 1, and the file digests must match those taken
    // before.
    const CliRun again = runCli({QStringLiteral("init"), QStringLiteral("--password-stdin")},
                                lines({QStringLiteral("other"), QStringLiteral("other")}));
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.errText().trimmed(), texts()->cliVaultExists());
    QCOMPARE(vaultFiles(), before);
}

void TestCli::windowProgramEntriesAreListed_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("sites");
    // The home screen's order: by lower-cased site, as stored for ties.
    QTest::newRow("all") << QStringList() << QStringList{"bank", "Bank", "github.com", "GitLab"};
    QTest::newRow("search on site, any case") << QStringList{"--search", "GIT"} << QStringList{"github.com", "GitLab"};
    QTest::newRow("search on user name") << QStringList{"--search", "example"} << QStringList{"bank"};
    QTest::newRow("category") << QStringList{"--category", "Work"} << QStringList{"bank", "github.com"};
    QTest::newRow("category and search") << QStringList{"--category", "Work", "--search", "oct"}
                                         << QStringList{"github.com"};
    // An existing but empty category lists an empty array, not an error.
    QTest::newRow("empty category") << QStringList{"--category", "Home"} << QStringList();
}

void TestCli::windowProgramEntriesAreListed()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, sites);
    makeVault();
    // Filter options follow --password-stdin; master() supplies the password line.
    const CliRun run = runCli(QStringList{"ls", "--json", "--password-stdin"} + options, master());
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    QVERIFY(run.json().isArray());
    const QJsonArray listed = run.json().array();
    QCOMPARE(sitesOf(listed), sites);
    for (const QJsonValue &value : listed) {
        const QJsonObject entry = value.toObject();
        // QJsonObject::keys() returns the keys sorted, so the expected list is sorted too; exactly
        // these five fields appear.
        QCOMPARE(entry.keys(), (QStringList{"category", "site", "url", "username", "uuid"}));
        QVERIFY(uuidV4Pattern().match(entry.value("uuid").toString()).hasMatch());
        // "secret" is part of two fixture passwords, so any password in the output would show up
        // here.
        QVERIFY(!run.out.contains("secret")); // no password in a listing
    }
    // Only the unfiltered listing has known positions: github.com third and GitLab fourth.
    if (options.isEmpty()) {
        const QJsonObject github = listed.at(2).toObject();
        QCOMPARE(github.value("username").toString(), QStringLiteral("octo"));
        QCOMPARE(github.value("category").toString(), QStringLiteral("Work"));
        const QJsonObject gitlab = listed.at(3).toObject();
        QCOMPARE(gitlab.value("url").toString(), QStringLiteral("https://gitlab.com"));
        QVERIFY(gitlab.value("category").isNull());
    }
}

void TestCli::showPrintsOneEntry()
{
    makeVault();
    // id 2 is GitLab, the second entry makeVault adds.
    const QString uuid =
        RawDatabase().value(QStringLiteral("SELECT uuid FROM passwords WHERE id = 2")).toString();

    // The lower-case "gitlab" finds the entry whose site is "GitLab".
    const CliRun revealed = runCli({"show", "gitlab", "--json", "--reveal", "--password-stdin"}, master());
    QVERIFY2(revealed.exitCode == 0, qPrintable(revealed.describe()));
    const QJsonObject entry = revealed.json().object();
    QCOMPARE(entry.value("uuid").toString(), uuid);
    QCOMPARE(entry.value("site").toString(), QStringLiteral("GitLab"));
    QCOMPARE(entry.value("username").toString(), QStringLiteral("fox"));
    QCOMPARE(entry.value("password").toString(), QStringLiteral("gl-secret"));
    QCOMPARE(entry.value("url").toString(), QStringLiteral("https://gitlab.com"));
    QCOMPARE(entry.value("notes").toString(), QStringLiteral("line 1\nline 2"));
    QVERIFY(entry.value("category").isNull());
    QVERIFY(timestampPattern().match(entry.value("created_at").toString()).hasMatch());
    QVERIFY(timestampPattern().match(entry.value("updated_at").toString()).hasMatch());

    // Without --reveal, and as text, the password stays out.
    const CliRun hidden = runCli({"show", uuid, "--json", "--password-stdin"}, master());
    QVERIFY2(hidden.exitCode == 0, qPrintable(hidden.describe()));
    QVERIFY(!hidden.json().object().contains("password"));
    const CliRun text = runCli({"show", uuid, "--password-stdin"}, master());
    QVERIFY2(text.exitCode == 0, qPrintable(text.describe()));
    QVERIFY(text.outText().contains(QStringLiteral("fox")));
    QVERIFY(!text.out.contains("gl-secret"));

    // --field prints the bare value with a newline and nothing else.
    const CliRun field = runCli({"show", "github.com", "--field", "password", "--password-stdin"}, master());
    QVERIFY2(field.exitCode == 0, qPrintable(field.describe()));
    QCOMPARE(field.out, QByteArray("gh-secret\n"));
}

void TestCli::entryLookup_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("exitCode");
    // Empty when the lookup fails.
    QTest::addColumn<QString>("username"); // of the entry found
    // "GITHUB.COM" equals a site apart from case; "lab" is part of GitLab only.
    QTest::newRow("site, other case") << "GITHUB.COM" << 0 << "octo";
    QTest::newRow("unique part of a site") << "lab" << 0 << "fox";
    // "bank" equals two sites apart from case and "git" is part of two sites; both exit with 2.
    QTest::newRow("equal sites: ambiguous") << "bank" << 2 << "";
    QTest::newRow("parts of several sites: ambiguous") << "git" << 2 << "";
    // No site matches: exit 1.
    QTest::newRow("no match") << "nowhere" << 1 << "";
}

void TestCli::entryLookup()
{
    QFETCH(QString, entry);
    QFETCH(int, exitCode);
    QFETCH(QString, username);
    makeVault();
    const CliRun run = runCli({"show", entry, "--field", "username", "--password-stdin"}, master());
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe()));
    if (exitCode == 0) {
        QCOMPARE(run.outText(), username + QStringLiteral("\n"));
    } else if (exitCode == 2) {
        QVERIFY(run.out.isEmpty());
        // The message starts standard error, and the candidates' uuids follow.
        QVERIFY(run.errText().startsWith(texts()->cliEntryAmbiguous(entry)));
        // Every candidate is named by its uuid.
        const QList<QVariantMap> rows = RawDatabase().rows(QStringLiteral("SELECT uuid FROM passwords"));
        // Each of the four uuids is counted once if it appears; exactly two must, the two
        // candidates in both ambiguous rows.
        int named = 0;
        for (const QVariantMap &row : rows)
            named += run.errText().contains(row.value("uuid").toString()) ? 1 : 0;
        QCOMPARE(named, 2);
    } else {
        QCOMPARE(run.errText().trimmed(), texts()->cliEntryNotFound(entry));
    }
}

void TestCli::addedRowDecryptsIndependently_data()
{
    QTest::addColumn<QStringList>("options");
    // Lines read after the master password.
    QTest::addColumn<QStringList>("input");   // after the master password
    QTest::addColumn<QString>("password");    // expected; empty: generated
    QTest::addColumn<int>("generatedLength");
    QTest::newRow("password from stdin, category")
        << QStringList{"--url", "https://example.org", "--notes", "n 📝", "--category", "Work"}
        << QStringList{"pässwörd 🔑"} << "pässwörd 🔑" << 0;
    // With --generate no further line is read and the stored password is checked only for its
    // length.
    QTest::newRow("generated") << QStringList{"--generate", "32"} << QStringList() << "" << 32;
}

void TestCli::addedRowDecryptsIndependently()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, input);
    QFETCH(QString, password);
    QFETCH(int, generatedLength);
    makeVault();
    // The master password comes first on standard input, then the entry's password when it is read
    // from there.
    const CliRun run = runCli(QStringList{"add", "--site", "example", "--username", "ann", "--password-stdin", "--json"}
                                  + options,
                              lines(QStringList{m_vault.password} + input));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QString uuid = run.json().object().value("uuid").toString();
    QVERIFY2(uuidV4Pattern().match(uuid).hasMatch(), qPrintable(run.outText()));

    // The row is read straight from the database and decrypted with the test's key, apart from the
    // CLI's code.
    const QList<QVariantMap> rows = RawDatabase().rows(QStringLiteral("SELECT * FROM passwords WHERE uuid = ?"), {uuid});
    QCOMPARE(rows.size(), 1);
    const QVariantMap row = rows.first();
    auto plain = [&](const char *column) {
        return CryptoService::decryptNow(row.value(QString::fromLatin1(column)).toString(), m_vault.key);
    };
    QCOMPARE(plain("site"), QStringLiteral("example"));
    QCOMPARE(plain("username"), QStringLiteral("ann"));
    QCOMPARE(row.value("is_deleted").toInt(), 0);
    QVERIFY(timestampPattern().match(row.value("created_at").toString()).hasMatch());
    if (generatedLength == 0) {
        QCOMPARE(plain("password"), password);
        QCOMPARE(plain("url"), QStringLiteral("https://example.org"));
        QCOMPARE(plain("notes"), QStringLiteral("n 📝"));
        // --category "Work" stores the id addCategory returned.
        QCOMPARE(row.value("category_id").toLongLong(), m_work);
    } else {
        // 32 characters, counted in UTF-16 units.
        QCOMPARE(plain("password").size(), generatedLength);
        QVERIFY(row.value("category_id").isNull());
    }
}

void TestCli::editAndRemoveGoThroughTheServices()
{
    makeVault();
    RawDatabase raw;
    // The row as it was before the edit: id 1, github.com in the Work category.
    const QVariantMap before = raw.rows(QStringLiteral("SELECT * FROM passwords WHERE id = 1")).first();

    // --category "" removes the category; --new-password reads the second line of standard input.
    const CliRun edited = runCli({"edit", "github.com", "--username", "octocat", "--category", "", "--new-password",
                                  "--password-stdin"},
                                 lines({m_vault.password, QStringLiteral("new-secret")}));
    QVERIFY2(edited.exitCode == 0, qPrintable(edited.describe()));
    // edit prints the entry's uuid on standard output.
    QCOMPARE(edited.outText().trimmed(), before.value("uuid").toString());
    QVariantMap after = raw.rows(QStringLiteral("SELECT * FROM passwords WHERE id = 1")).first();
    QCOMPARE(CryptoService::decryptNow(after.value("username").toString(), m_vault.key), QStringLiteral("octocat"));
    QCOMPARE(CryptoService::decryptNow(after.value("password").toString(), m_vault.key), QStringLiteral("new-secret"));
    QCOMPARE(CryptoService::decryptNow(after.value("site").toString(), m_vault.key), QStringLiteral("github.com"));
    QVERIFY(after.value("category_id").isNull());
    // Compared as text: the newer update must sort after the older one.
    QVERIFY(after.value("updated_at").toString() > before.value("updated_at").toString());

    // Soft delete, as the window program deletes: the row stays, flagged.
    const CliRun removed = runCli({"rm", before.value("uuid").toString(), "--password-stdin"}, master());
    // rm answers on standard error only.
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.describe()));
    QCOMPARE(removed.errText().trimmed(), texts()->cliEntryDeleted());
    const QVariantMap deleted = raw.rows(QStringLiteral("SELECT * FROM passwords WHERE id = 1")).first();
    // The row is still there, with is_deleted set and a newer updated_at.
    QCOMPARE(deleted.value("is_deleted").toInt(), 1);
    QVERIFY(deleted.value("updated_at").toString() > after.value("updated_at").toString());
    const CliRun listed = runCli({"ls", "--json", "--password-stdin"}, master());
    // The listing leaves out the deleted github.com entry.
    QCOMPARE(sitesOf(listed.json().array()), (QStringList{"bank", "Bank", "GitLab"}));
}

void TestCli::wrongPasswordChangesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("ls") << QStringList{"ls"};
    QTest::newRow("show") << QStringList{"show", "gitlab", "--field", "password"};
    QTest::newRow("add") << QStringList{"add", "--site", "s", "--username", "u", "--generate", "12"};
    QTest::newRow("rm") << QStringList{"rm", "gitlab"};
    // OUT becomes a path in a fresh temporary directory, so any written export would show there.
    QTest::newRow("export") << QStringList{"export", "OUT"};
    QTest::newRow("sync") << QStringList{"sync"};
}

void TestCli::wrongPasswordChangesNothing()
{
    QFETCH(QStringList, arguments);
    makeVault();
    QTemporaryDir outside;
    arguments.replaceInStrings(QStringLiteral("OUT"), outside.filePath(QStringLiteral("export.csv")));
    // Row contents and file digests are taken before the run for comparison after it.
    const QList<QVariantMap> rows = RawDatabase().dump();
    const QList<QByteArray> before = vaultFiles();

    // The password differs only in the case of its last letter; the extra line "p" is there for
    // any command that reads a second line.
    const CliRun run = runCli(arguments + QStringList{"--password-stdin"},
                              lines({QStringLiteral("correct horse 🐴 batterY"), QStringLiteral("p")}));
    // Exit 3 is reserved for a wrong master password.
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errText().trimmed(), texts()->errorIncorrectMasterPassword());
    QCOMPARE(vaultFiles(), before);
    QCOMPARE(RawDatabase().dump(), rows);
    // No export file may appear either.
    QVERIFY(QDir(outside.path()).isEmpty());
}

void TestCli::clearFailures_data()
{
    // "vault" runs makeVault, "damaged" writes broken settings, and an empty string leaves no
    // vault at all.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // the start of standard error
    const QByteArray master = lines({masterPassword});
    // A blank first line and no input at all give different messages.
    QTest::newRow("empty line") << "vault" << QStringList{"ls", "--password-stdin"} << QByteArray("\n") << 1
                                << texts()->errorEmptyPassword();
    QTest::newRow("no line") << "vault" << QStringList{"ls", "--password-stdin"} << QByteArray() << 1
                             << texts()->cliNoPasswordOnStdin();
    // Without --password-stdin the CLI wants a terminal; runCli starts it in its own session,
    // which has none.
    QTest::newRow("no terminal") << "vault" << QStringList{"ls"} << QByteArray() << 1 << texts()->cliNoTerminal();
    QTest::newRow("no vault") << "" << QStringList{"ls", "--password-stdin"} << master << 1 << texts()->cliNoVault();
    // Only the part of the message before the path is known in advance.
    QTest::newRow("damaged settings") << "damaged" << QStringList{"show", "x", "--password-stdin"} << master << 1
                                      << damagedParts().first;
    // Usage errors exit with 2; the parser's messages are not translated.
    QTest::newRow("unknown command") << "vault" << QStringList{"list"} << QByteArray() << 2
                                     << QStringLiteral("Unknown command: list");
    QTest::newRow("unknown option") << "vault" << QStringList{"ls", "--colour"} << QByteArray() << 2
                                    << QStringLiteral("Unknown option 'colour'.");
    QTest::newRow("missing entry") << "vault" << QStringList{"show", "--password-stdin"} << master << 2
                                   << QStringLiteral("Usage: quarnel-vault-cli show");
    QTest::newRow("add without a user name") << "vault" << QStringList{"add", "--site", "s", "--password-stdin"}
                                             << master << 2 << texts()->mandatoryFieldMessage();
    QTest::newRow("unknown category") << "vault" << QStringList{"ls", "--category", "Games", "--password-stdin"}
                                      << master << 1 << texts()->cliCategoryNotFound(QStringLiteral("Games"));
    QTest::newRow("sync without a token") << "vault" << QStringList{"sync", "--password-stdin"} << master << 1
                                          << texts()->syncMissingTokenMessage();
}

void TestCli::clearFailures()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, message); // the message's line; a service's log line may come before it
    if (setup == QLatin1String("vault")) {
        makeVault();
    } else if (setup == QLatin1String("damaged")) {
        QFile file(SettingsStore::instance().filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The settings file is cut off in the middle of a JSON object, so it cannot be parsed.
        file.write("{\"quarnel.master_salt\": ");
    }
    // Rows are snapshotted only when a vault exists, to check that the failure changed none.
    const QList<QVariantMap> rows = setup == QLatin1String("vault") ? RawDatabase().dump() : QList<QVariantMap>();

    const CliRun run = runCli(arguments, input);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe()));
    QVERIFY(run.out.isEmpty());
    const QString said = run.errText();
    // The message must start standard error or a later line; a log line may come before it.
    const qsizetype at = said.indexOf(message);
    QVERIFY2(at == 0 || (at > 0 && said.at(at - 1) == u'\n'), qPrintable(said));
    // No failure message may repeat the master password.
    QVERIFY(!said.contains(masterPassword));
    if (setup == QLatin1String("vault"))
        QCOMPARE(RawDatabase().dump(), rows);
    if (setup == QLatin1String("damaged")) {
        // Set aside, not lost: the message names the copy, which still
        // holds what was there.
        QString copy = said.trimmed().mid(at + message.size());
        // Trimmed standard error, with the prefix and the known suffix removed, leaves the copy's
        // path. With prefix "P " and suffix ".", "P /d/s.json." gives "/d/s.json".
        copy.chop(damagedParts().second.size());
        QVERIFY2(QFile::exists(copy), qPrintable(copy));
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy holds exactly the bytes written above.
        QCOMPARE(kept.readAll(), QByteArray("{\"quarnel.master_salt\": "));
    }
}

void TestCli::lockedDatabaseFailsClearly()
{
    makeVault();
    // A second connection holds an exclusive transaction, so the CLI's write meets a locked
    // database; it is rolled back only after the CLI has exited.
    RawDatabase holder;
    holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    const CliRun run = runCli({"add", "--site", "s", "--username", "u", "--generate", "16", "--password-stdin"}, master());
    holder.exec(QStringLiteral("ROLLBACK"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // saveError with an empty argument gives the fixed start of the message; the rest carries the
    // underlying error, which names the lock.
    QVERIFY2(run.errText().startsWith(texts()->saveError(QString())), qPrintable(run.errText()));
    QVERIFY2(run.errText().contains(QStringLiteral("locked")), qPrintable(run.errText()));
    // Still the four rows makeVault added.
    QCOMPARE(RawDatabase().value(QStringLiteral("SELECT COUNT(*) FROM passwords")).toInt(), 4);
}

void TestCli::generate_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("pattern");
    // Without options: two lower-case groups of six and a last group of six that holds at least
    // one capital and one digit, all joined by hyphens.
    QTest::newRow("the vault's form") << QStringList()
                                      << R"(^[a-z]{6}-[a-z]{6}-(?=(?:.*[A-Z]){1})(?=(?:.*\d){1})[a-zA-Z\d\W_]{6}$)";
    // 40 characters with a lower-case letter, a capital, a digit and a symbol.
    QTest::newRow("length 40") << QStringList{"--length", "40"}
                               << R"(^(?=.*[a-z])(?=.*[A-Z])(?=.*\d)(?=.*[^a-zA-Z\d]).{40}$)";
    // --no-symbols keeps letters and digits only.
    QTest::newRow("no symbols") << QStringList{"--length", "64", "--no-symbols"}
                                << R"(^(?=.*[a-z])(?=.*[A-Z])(?=.*\d)[a-zA-Z\d]{64}$)";
}

void TestCli::generate()
{
    QFETCH(QStringList, options);
    QFETCH(QString, pattern);
    // generate reads no password and needs no vault, so there is no input.
    const CliRun run = runCli(QStringList{"generate", "--json"} + options);
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QJsonObject result = run.json().object();
    const QString password = result.value("password").toString();
    QVERIFY2(QRegularExpression(pattern).match(password).hasMatch(), qPrintable(password));
    // The strength and label are computed again in this process with the same labels, and the
    // CLI's values must match.
    const PasswordAnalysis expected = PasswordUtils::checkPasswordStrength(
        password, texts()->strengthVeryWeak(), texts()->strengthWeak(), texts()->strengthGood(),
        texts()->strengthStrong());
    QCOMPARE(result.value("strength").toDouble(), expected.strength);
    QCOMPARE(result.value("label").toString(), expected.label);
    // No vault needed, no file written.
    QVERIFY(QDir(appDataDirectory()).entryList(QDir::Files).isEmpty());
}

void TestCli::exportAndImport()
{
    makeVault();
    QTemporaryDir outside;
    const QString path = outside.filePath(QStringLiteral("vault.csv"));
    const CliRun exported = runCli({"export", path, "--password-stdin"}, master());
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.describe()));
    // The export holds plaintext passwords; it is made readable by its owner only.
    QCOMPARE(modeOf(path), mode_t(0600));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    // The header ends in CRLF; github.com has an empty url and notes, and Work as its category.
    QVERIFY(csv.startsWith("site,url,username,password,notes,category\r\n"));
    QVERIFY(csv.contains("github.com,,octo,gh-secret,,Work"));

    // An existing file is never replaced.
    const CliRun again = runCli({"export", path, "--password-stdin"}, master());
    // The second export to the same path fails and leaves the file as it was.
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.errText().trimmed(), texts()->cliFileExists(path));

    const QString other = outside.filePath(QStringLiteral("more.csv"));
    QFile more(other);
    QVERIFY(more.open(QIODevice::WriteOnly));
    // Three columns only; the github.com row equals an existing entry, so of two rows one is
    // imported and one counted as a duplicate.
    more.write("site,username,password\r\nnew.example,neo,pw1\r\ngithub.com,octo,gh-secret\r\n");
    more.close();
    const CliRun imported = runCli({"import", other, "--json", "--password-stdin"}, master());
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.describe()));
    const QJsonObject result = imported.json().object();
    QCOMPARE(result.value("total_rows").toInt(), 2);
    QCOMPARE(result.value("imported").toInt(), 1);
    QCOMPARE(result.value("duplicates").toInt(), 1);
    QCOMPARE(result.value("errors").toArray().size(), 0);
    // The new row is found by its user name.
    const CliRun listed = runCli({"ls", "--json", "--search", "neo", "--password-stdin"}, master());
    QCOMPARE(sitesOf(listed.json().array()), QStringList{"new.example"});
}

void TestCli::syncWithTheRealServer()
{
    SyncServerProcess server;
    // A real sync server runs in its own process, over TLS with a self-signed certificate.
    server.useSelfSignedCertificate();
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    const SyncServerProcess::Issued issued = server.createAccountWithLink(QStringLiteral("cli"));
    // The link carries the server's origin, its pin and a token.
    const TokenInput link = readTokenInput(issued.link);
    QCOMPARE(link.kind, TokenInput::Link);

    // Linked as the settings screen links it: device registered, token
    // stored encrypted, origin and pin from the link.
    makeVault();
    // The device id comes from the window program's own service and is stored in the settings, as
    // linking stores it.
    const QString deviceId = QCoro::waitFor(DeviceInfoService().getDeviceIdentifier());
    setString(SettingsKeys::deviceId, deviceId);
    ApiService api(link.link.endpoint.origin, link.link.endpoint.pin);
    // Registration sends the vault's salt and digest in Base64, along with a device name and
    // platform.
    await(api.registerDevice(link.link.token,
                             ApiService::registrationRecord(deviceId, QString::fromLatin1(m_vault.salt.toBase64()),
                                                            QString::fromLatin1(m_vault.digest.toBase64()),
                                                            QStringLiteral("CLI test"), QStringLiteral("Linux"))));
    // The endpoint and the token encrypted with the vault key are all sync needs in the settings.
    QVERIFY(await(storeSyncEndpoint(link.link.endpoint)));
    setString(SettingsKeys::apiToken, CryptoService::encryptNow(link.link.token, m_vault.key));

    const CliRun first = runCli({"sync", "--password-stdin"}, master());
    QVERIFY2(first.exitCode == 0, qPrintable(first.describe()));
    // The completion message comes first on standard error, and the token is never printed.
    QVERIFY2(first.errText().startsWith(texts()->syncCompletedMessage() + u'\n'), qPrintable(first.errText()));
    QVERIFY(!first.err.contains(link.link.token.toUtf8()));
    SettingsStore::resetInstanceForTests();
    const QString mark = settingsOnDisk().value(QStringLiteral("last_sync_timestamp")).toString();
    // The last sync mark moved on from its default value.
    QVERIFY2(!mark.isEmpty() && mark != QLatin1String(SettingsKeys::defaultLastSyncTimestamp), qPrintable(mark));

    // The service kept the rows: one lost here comes back from it.
    RawDatabase raw;
    const QString uuid = raw.value(QStringLiteral("SELECT uuid FROM passwords WHERE id = 1")).toString();
    // The row is deleted locally and the sync mark reset to its default, so the next sync fetches
    // everything again.
    raw.exec(QStringLiteral("DELETE FROM passwords WHERE id = 1"));
    setString(SettingsKeys::lastSyncTimestamp, QString::fromLatin1(SettingsKeys::defaultLastSyncTimestamp));
    const CliRun second = runCli({"sync", "--password-stdin"}, master());
    QVERIFY2(second.exitCode == 0, qPrintable(second.describe()));
    // The row returns under the same uuid, and its password decrypts with the vault key.
    const QList<QVariantMap> back = raw.rows(QStringLiteral("SELECT * FROM passwords WHERE uuid = ?"), {uuid});
    QCOMPARE(back.size(), 1);
    QCOMPARE(CryptoService::decryptNow(back.first().value("password").toString(), m_vault.key),
             QStringLiteral("gh-secret"));

    // A revoked device is wiped, as the window program wipes it.
    QVERIFY(server.revokeDevice(QStringLiteral("cli"), deviceId));
    // After the server revokes the device, sync exits 1, deletes the database and clears the
    // vault's settings.
    const CliRun revoked = runCli({"sync", "--password-stdin"}, master());
    QCOMPARE(revoked.exitCode, 1);
    QVERIFY2(revoked.errText().startsWith(texts()->remoteWipeMessage()), qPrintable(revoked.errText()));
    QVERIFY(!QFile::exists(DatabaseHelper::databasePath()));
    SettingsStore::resetInstanceForTests();
    QVERIFY(!settingsOnDisk().contains(QStringLiteral("is_setup_complete")));
    QVERIFY(!settingsOnDisk().contains(QStringLiteral("master_salt")));
}

void TestCli::oneTimeCodes()
{
    makeVault();
    // SHA-256, 8 digits, 60 s: a code no default would give.
    const QString uri = QStringLiteral("otpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mail"
                                       "&algorithm=SHA256&digits=8&period=60");
    // The otpauth line sits between two other lines of the notes.
    addEntry(QStringLiteral("Mail"), QStringLiteral("ann"), QStringLiteral("pw"), std::nullopt, QString(),
             QStringLiteral("first line\n") + uri + QStringLiteral("\nlast line"));
    // The program's own parser reads the URI; the code it yields is then compared with an
    // independent computation.
    const OtpParameters parameters = *OtpauthUri::parse(uri);

    // The run lies between these two instants, so its code is one of two. With a 60 s period,
    // before = 119 and after = 121 straddle windows 1 and 2, and either code is accepted.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const CliRun code = runCli({"totp", "mail", "--json", "--password-stdin"}, master());
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QVERIFY2(code.exitCode == 0, qPrintable(code.describe()));
    const QJsonObject answer = code.json().object();
    // The code of a moment within the run, as another implementation has it.
    const QStringList expected{independentTotp(parameters, before), independentTotp(parameters, after)};
    QVERIFY2(expected.contains(answer.value("code").toString()),
             qPrintable(answer.value("code").toString() + " vs " + expected.join(',')));
    QCOMPARE(answer.value("period").toInt(), 60);
    // The seconds left in the current 60 s window, from 1 to 60.
    QVERIFY(answer.value("seconds_left").toInt() >= 1 && answer.value("seconds_left").toInt() <= 60);

    const CliRun plain = runCli({"totp", "Mail", "--password-stdin"}, master());
    QVERIFY2(plain.exitCode == 0, qPrintable(plain.describe()));
    // As text, exactly eight digits and a newline.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}\n$")).match(plain.outText()).hasMatch());

    // The notes are shown without the key's line, in JSON and as text.
    const CliRun shown = runCli({"show", "Mail", "--json", "--password-stdin"}, master());
    QVERIFY2(shown.exitCode == 0, qPrintable(shown.describe()));
    // The otpauth line is removed and the two other lines are kept; has_one_time_code still
    // reports the key.
    QCOMPARE(shown.json().object().value("notes").toString(), QStringLiteral("first line\nlast line"));
    QCOMPARE(shown.json().object().value("has_one_time_code").toBool(), true);
    // The secret appears nowhere in the output.
    QVERIFY(!shown.out.contains("JBFHX9CSUMMI2IFV"));
    const CliRun notes = runCli({"show", "Mail", "--field", "notes", "--password-stdin"}, master());
    QVERIFY(!notes.out.contains("otpauth"));
    QVERIFY(!runCli({"show", "Mail", "--password-stdin"}, master()).out.contains("otpauth"));

    // An entry without a key: a clear message and exit 1.
    const CliRun none = runCli({"totp", "github.com", "--password-stdin"}, master());
    // An entry with no key in its notes: exit 1 with a message that names the entry.
    QCOMPARE(none.exitCode, 1);
    QVERIFY(none.out.isEmpty());
    QVERIFY2(none.errText().contains(texts()->cliEntryHasNoOneTimeCode(QStringLiteral("github.com"))),
             qPrintable(none.describe()));
}

// MyApp is started in initThenTheWindowProgramUnlocks, so a full application object is created.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"

