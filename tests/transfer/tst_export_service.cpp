// The CSV export against a real vault database: the exact bytes of the
// file for a table of awkward values, the save path through the (answered)
// save dialog, the file's mode, and a target that cannot be written.

#include "storage/database_test_support.h"

#include "app/file_dialogs.h"
#include "common/diagnostics.h"
#include "crypto/crypto_service.h"
#include "transfer/csv_file_saver.h"
#include "transfer/export_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The field order here is site, url, username, password, notes, which differs from StoredEntry.
// Braced initialisers in these tests follow this order.
struct Entry
{
    QString site, url, username, password, notes;
    // A null QVariant stores the entry with no category.
    QVariant categoryId;
};

// Stores one entry under the key and returns its new row id. The test can later delete or alter
// that row through the id.
qint64 add(const VaultKey &key, const Entry &e)
{
    PasswordRecord record{{QStringLiteral("site"), e.site},         {QStringLiteral("url"), e.url},
                          {QStringLiteral("username"), e.username}, {QStringLiteral("password"), e.password},
                          {QStringLiteral("notes"), e.notes},       {QStringLiteral("category_id"), e.categoryId}};
    return await(db().addPassword(record, key));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker that no expected content equals, so a missing
    // file fails the comparison visibly instead of comparing as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    // A failed stat returns 0, which never equals 0600, so a missing file fails the mode check.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // The mask drops the file-type bits. For example, a regular file with st_mode 0100600 gives
    // 0600.
    return info.st_mode & 07777;
}

} // namespace

class TestExportService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // The file-dialog responder is global, so it is cleared after each test to keep one test's
    // answer from reaching the next.
    void cleanup() { FileDialogs::setResponderForTests({}); }

    void emptyVaultIsTheHeaderAlone();
    void rowsByteForByte_data();
    void rowsByteForByte();
    void liveRowsInDatabaseOrderWithTheirCategories();
    void savedFileIsOwnerOnly_data();
    void savedFileIsOwnerOnly();
    void cancelledDialogWritesNothing();
    void unwritableTargetIsLoggedAndLeavesNothing();
};

void TestExportService::init()
{
    // Every test starts from an empty vault database.
    await(db().closeAndDeleteDatabase());
}

void TestExportService::emptyVaultIsTheHeaderAlone()
{
    ExportService service;
    const QString csv = await(service.createCsvExport(randomVaultKey()));
    // The header is the first line, and no line break follows the last line. Rows are separated by
    // CRLF, so an empty vault is the header alone.
    QCOMPARE(csv.toUtf8(), QByteArray("site,url,username,password,notes,category"));
}

void TestExportService::rowsByteForByte_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("written");
    // Quoting is applied only for a comma, a quote, CR or LF. Tabs, semicolons and outer spaces
    // are written bare.
    QTest::newRow("plain") << QStringLiteral("hunter2") << QByteArray("hunter2");
    QTest::newRow("empty") << QString() << QByteArray("");
    QTest::newRow("comma") << QStringLiteral("a,b") << QByteArray("\"a,b\"");
    QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
    // A single quote becomes two quotes inside enclosing quotes, which makes four quote characters
    // in all.
    QTest::newRow("lone quote") << QStringLiteral("\"") << QByteArray("\"\"\"\"");
    QTest::newRow("LF") << QStringLiteral("line 1\nline 2") << QByteArray("\"line 1\nline 2\"");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QByteArray("\"a\r\nb\"");
    QTest::newRow("CR") << QStringLiteral("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("outer spaces kept, unquoted") << QStringLiteral("  padded  ") << QByteArray("  padded  ");
    QTest::newRow("tab unquoted") << QStringLiteral("a\tb") << QByteArray("a\tb");
    QTest::newRow("semicolon unquoted") << QStringLiteral("a;b") << QByteArray("a;b");
    QTest::newRow("non-ASCII, UTF-8 without BOM") << QStringLiteral("contraseña 🔐 пароль")
                                                  << QString(QStringLiteral("contraseña 🔐 пароль")).toUtf8();
}

// Each value goes through every text column; the file has exactly the
// dialect's bytes.
void TestExportService::rowsByteForByte()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, written);
    const VaultKey key = randomVaultKey();
    // The same value is also used as the category name, so the sixth column passes through the
    // same escaping as the five text columns.
    const qint64 category = await(db().addCategory(value, key));
    add(key, {value, value, value, value, value, category});

    ExportService service;
    const QByteArray csv = await(service.createCsvExport(key)).toUtf8();
    const QByteArray field = written;
    // For the "comma" row the expected file is the header, CRLF, then "\"a,b\"" six times joined
    // by commas.
    QCOMPARE(csv, "site,url,username,password,notes,category\r\n" + field + ',' + field + ',' + field + ','
                      + field + ',' + field + ',' + field);
    // The export must not begin with a UTF-8 byte-order mark.
    QVERIFY(!csv.startsWith("\xEF\xBB\xBF"));
}

// Rows come out in id order, not by site name, so zeta precedes alpha. The soft-deleted password
// is left out, and alpha's deleted category exports as an empty field.
void TestExportService::liveRowsInDatabaseOrderWithTheirCategories()
{
    const VaultKey key = randomVaultKey();
    const qint64 work = await(db().addCategory(QStringLiteral("Work"), key));
    const qint64 gone = await(db().addCategory(QStringLiteral("Old"), key));
    add(key, {QStringLiteral("zeta"), {}, QStringLiteral("u1"), QStringLiteral("p1"), {}, work});
    add(key, {QStringLiteral("alpha"), {}, QStringLiteral("u2"), QStringLiteral("p2"), {}, gone});
    const qint64 removed = add(key, {QStringLiteral("deleted"), {}, QStringLiteral("u3"), QStringLiteral("p3"), {}, {}});
    add(key, {QStringLiteral("beta"), QStringLiteral("https://b.example"), QStringLiteral("u4"),
              QStringLiteral("p4"), QStringLiteral("n4"), {}});
    const qint64 broken = add(key, {QStringLiteral("broken"), {}, QStringLiteral("u5"), QStringLiteral("p5"), {}, {}});
    await(db().deleteCategory(gone));
    await(db().deletePassword(removed));
    {
        // A password we cannot decrypt (written under another key) and a
        // NULL url, as another program might leave them.
        RawDatabase raw;
        // The password is re-encrypted under a fresh random key that the export cannot use, and
        // the url is set to NULL.
        raw.exec(QStringLiteral("UPDATE passwords SET password = ?, url = NULL WHERE id = ?"),
                 {CryptoService::encryptNow(QStringLiteral("x"), randomVaultKey()), broken});
    }

    DiagnosticCapture log;
    ExportService service;
    const QString csv = await(service.createCsvExport(key));
    // An undecryptable field is exported as this placeholder text, and the NULL url becomes an
    // empty field.
    const QString fallback = CryptoService::decryptFailureText();
    QCOMPARE(csv, QStringLiteral("site,url,username,password,notes,category\r\n"
                                 "zeta,,u1,p1,,Work\r\n"
                                 "alpha,,u2,p2,,\r\n"
                                 "beta,https://b.example,u4,p4,n4,\r\n"
                                 "broken,,u5,%1,,")
                      .arg(fallback));
    // The failed decryption is logged exactly once, and the logged line must not reveal the stored
    // password.
    QCOMPARE(log.lines().size(), 1); // the one failed decryption, nothing secret
    QVERIFY(!log.lines().first().contains(QLatin1String("p5")));
}

void TestExportService::savedFileIsOwnerOnly_data()
{
    QTest::addColumn<bool>("fileExisted");
    QTest::newRow("new file") << false;
    QTest::newRow("replaces a world-readable file") << true;
}

void TestExportService::savedFileIsOwnerOnly()
{
    QFETCH(bool, fileExisted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    if (fileExisted) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is longer than the new text, so a write that did not truncate would
        // leave trailing bytes and fail the readAll comparison.
        old.write("old content that is much longer than the new one\n");
        old.close();
        // This sets mode 0644, so the save must also tighten the permissions of an existing file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    QList<FileDialogRequest> asked;
    // The responder answers in place of a real save dialog, records each request and always
    // answers with the target path.
    FileDialogs::setResponderForTests([&](const FileDialogRequest &request) -> std::optional<QString> {
        asked << request;
        return path;
    });

    const QString text = QStringLiteral("site,url,username,password,notes,category\r\nñ,,u,p,,");
    QVERIFY(await(CsvFileSaver::saveDialog(text)));
    QCOMPARE(readAll(path), text.toUtf8());
    // The file must be 0600 in both cases, including when it replaced a file readable by others.
    QCOMPARE(modeOf(path), mode_t(0600));
    // Hidden files are listed too, so no temporary or leftover file may remain next to export.csv.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.csv")});

    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].mode, FileDialogRequest::Mode::Save);
    QCOMPARE(asked[0].title, QStringLiteral("Save password export"));
    QCOMPARE(asked[0].suggestedName, QStringLiteral("quarnel_vault_export.csv"));
    QVERIFY(asked[0].nameFilter.contains(QLatin1String("*.csv")));
}

void TestExportService::cancelledDialogWritesNothing()
{
    QTemporaryDir dir;
    // An empty optional is the cancelled-dialog answer.
    FileDialogs::setResponderForTests([](const FileDialogRequest &) { return std::optional<QString>(); });
    DiagnosticCapture log;
    QVERIFY(!await(CsvFileSaver::saveDialog(QStringLiteral("site"))));
    QVERIFY(QDir(dir.path()).isEmpty());
    // A cancel is not an error, so nothing is logged.
    QVERIFY(log.lines().isEmpty());
}

// A path whose folder does not exist, and a path that is a folder: false,
// the logged line, no message, nothing left behind.
void TestExportService::unwritableTargetIsLoggedAndLeavesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folderTarget = dir.filePath(QStringLiteral("export.csv"));
    QVERIFY(QDir().mkdir(folderTarget));
    // The first target is in a folder that does not exist, and the second names an existing
    // directory.
    for (const QString &path : {dir.filePath(QStringLiteral("missing/export.csv")), folderTarget}) {
        FileDialogs::setResponderForTests([path](const FileDialogRequest &) { return std::optional<QString>(path); });
        DiagnosticCapture log;
        QVERIFY2(!await(CsvFileSaver::saveDialog(QStringLiteral("site,url\r\nsecret-value,x"))), qPrintable(path));
        QCOMPARE(log.lines().size(), 1);
        // The logged line must begin with the fixed prefix shown and must not contain the text
        // that was being saved.
        QVERIFY(log.lines().first().startsWith(QLatin1String("Error al escribir el archivo: ")));
        QVERIFY(!log.lines().first().contains(QLatin1String("secret-value")));
    }
    // Saving must not create the missing folder.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(QFileInfo(folderTarget).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(folderTarget).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestExportService)
#include "tst_export_service.moc"
