// The CSV import through the real service on a real SQLite file: the rules
// for hand-written files, the export files of other password managers, bad
// input, and failures of the database. Every stored entry is decrypted and
// compared field by field.

#include "import_test_support.h"
#include "support/independent_totp.h"

#include "otp/otp_code.h"
#include "otp/otp_notes.h"

#include <QStringEncoder>
#include <QtTest>

// Registers StoredEntry with Qt's meta-type system so that it, and the lists of it used as data
// columns below, can travel through QTest data rows and QCOMPARE.
Q_DECLARE_METATYPE(StoredEntry)

namespace {

// The expected messages are built through the same localization functions rather than written out,
// so the comparisons follow whatever wording the localizations give.
AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// Row numbers in these messages count the header as row 1 and skip blank lines. For example, in
// "short row; blank rows not counted" the line "A,a" is reported as row 2, although it is the
// third line of the file.
QString skippedNotLogin(int row, const char *type)
{
    return texts()->importErrorRowSkippedNotLogin(row, QString::fromUtf8(type));
}

} // namespace

// Every slot starts from an empty database and a new key, set up by init, so no stored entry or
// category carries over from one slot or data row to the next.
class TestImportService : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this before each test function and each of its data rows. It deletes the
    // database file, opens a fresh one and draws a new random key.
    void init();

    void fileRules_data();
    void fileRules();
    void managerExports_data();
    void managerExports();
    void existingCategoryIsReused();
    void categoryThatCannotBeCreatedLeavesTheEntryUncategorised();
    void failedRowKeepsTheOthers();
    void failureOutsideTheRowsEndsTheImport();
    void unreadableFile();
    void badInput_data();
    void badInput();
    void encodings_data();
    void encodings();
    void rowsAlreadyInTheVaultAreSkipped_data();
    void rowsAlreadyInTheVaultAreSkipped();
    void largeInputs();

private:
    // The key the import encrypts with and that storedEntries and storedCategoryNames decrypt
    // with; a different key would fail to read the entries back.
    VaultKey m_key;
};

void TestImportService::init()
{
    await(db().closeAndDeleteDatabase());
    await(db().database());
    m_key = randomVaultKey();
}

// total is the number of counted data rows, and imported is how many were stored. Each entry lists
// site, username, password, url, notes and category, in the order the cases below fill them.
void TestImportService::fileRules_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("imported");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QList<StoredEntry>>("entries");
    QTest::addColumn<QStringList>("categories");

    // The site name an entry gets when its site cell is empty; see "empty site" and the duplicate
    // cases.
    const QString noSite = texts()->importDefaultSiteName();
    // A file of nothing but white space of several kinds, including non-ASCII bytes, is reported
    // as completely empty rather than header-only.
    QTest::newRow("only white space") << QByteArray(" \n\t \r\n \xc2\xa0 ") << 0 << 0
                                      << QStringList{texts()->importErrorCsvCompletelyEmpty()}
                                      << QList<StoredEntry>{} << QStringList{};
    // The blank line and the line of blank cells are not rows, so only the header is left: total 0
    // and the header-only message.
    QTest::newRow("header only") << QByteArray("site,username,password\n\n ,  ,\n") << 0 << 0
                                 << QStringList{texts()->importErrorCsvEmptyOrHeaderOnly()} << QList<StoredEntry>{}
                                 << QStringList{};
    // A lone CR does not end a line, so the whole file is one header line with no data rows after
    // it.
    QTest::newRow("lone CR ends no line") << QByteArray("site,username,password\rA,a,p\rB,b,q\r") << 0 << 0
                                          << QStringList{texts()->importErrorCsvEmptyOrHeaderOnly()}
                                          << QList<StoredEntry>{} << QStringList{};
    // The semicolon separator and another manager's header names are recognised. Only the last
    // segment of the group path "Personal/Email" becomes the category.
    QTest::newRow("semicolons and other names")
        << QByteArray("Title;Login Name;Password;Web Site;Comments;Group\r\nMail;ann;pw1;example.org;hi;Personal/Email\r\n")
        << 1 << 1 << QStringList{} << QList<StoredEntry>{{"Mail", "ann", "pw1", "example.org", "hi", "Email"}}
        << QStringList{"Email"};
    // When both title and name are present, name gives the site even though title stands to its
    // left; user maps to username.
    QTest::newRow("name comes before title") << QByteArray("title,name,password,user\nT,N,pw,u\n") << 1 << 1
                                             << QStringList{} << QList<StoredEntry>{{"N", "u", "pw", "", "", ""}}
                                             << QStringList{};
    // Header names match regardless of case, and of two equal names the leftmost column is used,
    // so site is A, not B.
    QTest::newRow("leftmost of equal header cells") << QByteArray("site,password,SITE,username\nA,p,B,u\n") << 1 << 1
                                                    << QStringList{} << QList<StoredEntry>{{"A", "u", "p", "", "", ""}}
                                                    << QStringList{};
    // The UTF-8 byte-order mark is removed, so the first header cell still reads as site.
    QTest::newRow("byte-order mark before the header")
        << QByteArray("\xef\xbb\xbfsite,username,password\nA,a,p\n") << 1 << 1 << QStringList{}
        << QList<StoredEntry>{{"A", "a", "p", "", "", ""}} << QStringList{};
    // After the header come a blank line, "A,a", a line of blank cells, and "B,b,p". Only "A,a"
    // and "B,b,p" are counted (total 2). "A,a" is row 2 and is skipped because it ends before the
    // password column.
    QTest::newRow("short row; blank rows not counted")
        << QByteArray("site,username,password\n\nA,a\n , ,\nB,b,p\n") << 2 << 1
        << QStringList{texts()->importErrorRowSkippedFormat(2)} << QList<StoredEntry>{{"B", "b", "p", "", "", ""}}
        << QStringList{};
    // A row may stop before optional columns. Both rows are stored with empty strings for the
    // cells they lack.
    QTest::newRow("rows ending before optional columns")
        << QByteArray("site,username,password,url,notes\nA,a,p,u\nB,b,p\n") << 2 << 2 << QStringList{}
        << QList<StoredEntry>{{"A", "a", "p", "u", "", ""}, {"B", "b", "p", "", "", ""}} << QStringList{};
    // The third line has site, username and password all empty, so it is skipped as empty even
    // though its url is set. The trailing empty url of row 2 is stored as an empty string.
    QTest::newRow("empty required fields but a url")
        << QByteArray("site,username,password,url\nA,a,p,\n,,,https://x.example\n") << 2 << 1
        << QStringList{texts()->importErrorRowSkippedEmpty(3)} << QList<StoredEntry>{{"A", "a", "p", "", "", ""}}
        << QStringList{};
    // An empty site takes the default name. An empty password does not stop the row.
    QTest::newRow("empty site") << QByteArray("site,username,password\n,ann,\n") << 1 << 1 << QStringList{}
                                << QList<StoredEntry>{{noSite, "ann", "", "", "", ""}} << QStringList{};
    // Category names match regardless of case. Row B's "work" reuses the "Work" made for row A, so
    // that spelling is kept and only one category exists. An empty cell leaves the entry
    // uncategorised.
    QTest::newRow("one category per name, any case")
        << QByteArray("site,username,password,category\nA,a,p,Work\nB,b,p,work\nC,c,p,\n") << 3 << 3 << QStringList{}
        << QList<StoredEntry>{{"A", "a", "p", "", "", "Work"}, {"B", "b", "p", "", "", "Work"},
                              {"C", "c", "p", "", "", ""}}
        << QStringList{"Work"};
    // Only the segment after the last '/' or '\' is kept, and it is not trimmed: "Work / Mail"
    // gives " Mail" with its leading space, and "x\y\Zed" gives "Zed".
    QTest::newRow("category paths")
        << QByteArray("site,username,password,category\nA,a,p,Work / Mail\nB,b,p,Work/\nC,c,p,x\\y\\Zed\n") << 3 << 3
        << QStringList{}
        << QList<StoredEntry>{{"A", "a", "p", "", "", " Mail"}, {"B", "b", "p", "", "", ""},
                              {"C", "c", "p", "", "", "Zed"}}
        << QStringList{" Mail", "", "Zed"};
    // Spaces outside the quotes are dropped. """u""" first unquotes to u inside quote marks, and
    // that enclosing pair is taken off as well, giving u. """" unquotes to a single quote mark,
    // which has no pair to remove and stays.
    QTest::newRow("enclosing quotes of a cell")
        << QByteArray("site,username,password\n  \"A\"  ,\"\"\"u\"\"\",\"\"\"\"\n") << 1 << 1 << QStringList{}
        << QList<StoredEntry>{{"A", "u", "\"", "", "", ""}} << QStringList{};
    // Surrounding spaces are removed, including the non-ASCII space bytes around pw.
    QTest::newRow("hand-written values are trimmed")
        << QByteArray("site,username,password\n  A  , ann ,\xc2\xa0pw\xc2\xa0\n") << 1 << 1 << QStringList{}
        << QList<StoredEntry>{{"A", "ann", "pw", "", "", ""}} << QStringList{};
    // Cells starting with =, + or @ are stored exactly as written, with no prefix added or
    // removed; the same holds for the password starting with -.
    QTest::newRow("formula prefixes stay text")
        << QByteArray("site,username,password,notes\n=cmd|' /C calc'!A0,+user,-pw,@SUM(1)\n") << 1 << 1
        << QStringList{} << QList<StoredEntry>{{"=cmd|' /C calc'!A0", "+user", "-pw", "", "@SUM(1)", ""}}
        << QStringList{};
    // name gives the site, email the username, website the url, note the notes and folder the
    // category.
    QTest::newRow("further header names")
        << QByteArray("name,email,password,note,folder,website\nA,a@x.example,p,n,F,w.example\n") << 1 << 1
        << QStringList{} << QList<StoredEntry>{{"A", "a@x.example", "p", "w.example", "n", "F"}}
        << QStringList{"F"};
    // "user name" with a space is not a username header. Both rows are still counted (total 2),
    // but nothing is stored, and a single missing-columns message stands in for any per-row
    // messages.
    QTest::newRow("missing required column") << QByteArray("site,user name,password\nA,a,p\nB,b,q\n") << 2 << 0
                                             << QStringList{texts()->importErrorMissingRequiredColumns()}
                                             << QList<StoredEntry>{} << QStringList{};
}

// errors is compared as a whole list, so both the order and the exact text of every message
// matter.
void TestImportService::fileRules()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, total);
    QFETCH(int, imported);
    QFETCH(QStringList, errors);
    QFETCH(QList<StoredEntry>, entries);
    QFETCH(QStringList, categories);

    const ImportResult result = importBytes(csv, m_key);
    QCOMPARE(result.errors, errors);
    QCOMPARE(result.totalRows, total);
    QCOMPARE(result.importedCount, imported);
    QCOMPARE(storedEntries(m_key), entries);
    QCOMPARE(storedCategoryNames(m_key), categories);
}

// fixture names a file found through fixturePath. The imported count is not a column:
// managerExports takes it from the number of expected entries. Extra exporter fields appear in the
// notes as "name: value" lines, and a one-time key appears as an otpauth URI on the last line.
void TestImportService::managerExports_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QList<StoredEntry>>("entries");
    QTest::addColumn<QStringList>("categories");

    // Unlike most of the keys below, this URI has no account part in its label.
    const QString mailOtp = QStringLiteral("otpauth://totp/Mail?secret=JBFHX9CSUMMI2IFV");
    QTest::newRow("KeePassXC") << "keepassxc.csv" << 2 << QStringList{}
                               << QList<StoredEntry>{
                                      {"Mail", "ann@example.org", "pa\"ss,1", "https://mail.example.org",
                                       "line one\nline two\notpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV", ""},
                                      {"Bastion", "deploy", "s3cret ", "ssh://bastion.example.org", "", "Servers"}}
                               << QStringList{"Servers"};
    QTest::newRow("KeePass 2") << "keepass2.csv" << 2 << QStringList{}
                               << QList<StoredEntry>{
                                      {"Bank", "ann", "a\"b\\c", "https://bank.example.org", "say \"hi\"", ""},
                                      {"Forum", "bob", "p,w", "forum.example.org", "", ""}}
                               << QStringList{};
    // The note and card rows are counted in total 4 but skipped, each named by its type as the
    // exporter wrote it, so 2 of the 4 rows are stored.
    QTest::newRow("Bitwarden") << "bitwarden.csv" << 4 << QStringList{skippedNotLogin(3, "note"), skippedNotLogin(4, "card")}
                               << QList<StoredEntry>{
                                      {"Mastodon", "ann", "pw-1", "https://social.example.org",
                                       "my notes\nfields: PIN: 1234\notpauth://totp/Mastodon:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mastodon",
                                       "Social"},
                                      // Not a TOTP key: kept as it was.
                                      {"Router", "admin", "admin-pw", "http://192.168.1.1", "login_totp: steam://ABCDE", ""}}
                               << QStringList{"Social"};
    QTest::newRow("Chrome") << "chrome.csv" << 2 << QStringList{}
                            << QList<StoredEntry>{
                                   {"example.org", "ann@example.org", "Pw!1", "https://example.org/login", "", ""},
                                   {"shop.example.com", "bob", "p\"w,2", "https://shop.example.com/",
                                    "remember the gift card", ""}}
                            << QStringList{};
    QTest::newRow("Firefox") << "firefox.csv" << 2 << QStringList{}
                             << QList<StoredEntry>{
                                    {"accounts.example.org", "ann", "pw1", "https://accounts.example.org", "", ""},
                                    {"intranet.example.com", "", "pw2", "https://intranet.example.com:8443", "", ""}}
                             << QStringList{};
    // The exported title "example.org (ann)" is kept as the site, unchanged.
    QTest::newRow("Safari") << "safari.csv" << 2 << QStringList{}
                            << QList<StoredEntry>{
                                   {"example.org (ann)", "ann", "pw1", "https://example.org/",
                                    "otpauth://totp/example.org:ann?secret=JBFHX9CSUMMI2IFV", ""},
                                   {"Bank", "bob", "pw2", "https://bank.example.com/", "Branch 12", ""}}
                            << QStringList{};
    QTest::newRow("LastPass") << "lastpass.csv" << 3 << QStringList{skippedNotLogin(3, "note")}
                              << QList<StoredEntry>{
                                     {"Mail", "ann", "pw1", "https://mail.example.org", "otpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mail",
                                      "Email"},
                                     {"Git", "bob", "pw2", "https://git.example.com", "deploy key in vault", "Dev"}}
                              << QStringList{"Email", "Dev"};
    QTest::newRow("1Password") << "1password.csv" << 2 << QStringList{}
                               << QList<StoredEntry>{
                                      {"Mail", "ann", "pw1", "https://mail.example.org",
                                       "inbox rules\nTags: personal,email\n" + mailOtp, ""},
                                      {"Old forum", "ann", "pw2", "https://forum.example.org", "", ""}}
                               << QStringList{};
    QTest::newRow("Dashlane") << "dashlane.csv" << 2 << QStringList{}
                              << QList<StoredEntry>{
                                     {"Mail", "ann@example.org", "pw1", "https://mail.example.org",
                                      "otpauth://totp/Mail:ann%40example.org?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"
                                      "&issuer=Mail",
                                      "Personal"},
                                     {"Shop", "bob", "pw2", "https://shop.example.com",
                                      "gift card\nusername2: bob.alt\notpauth://totp/Shop:bob?secret=JBFHX9CSUMMI2IFV&issuer=Shop",
                                      "Shopping"}}
                              << QStringList{"Personal", "Shopping"};
    // Rows 4 and 5 are skipped, so the two logins are rows 2 and 3 of the four counted.
    QTest::newRow("Proton Pass") << "protonpass.csv" << 4
                                 << QStringList{skippedNotLogin(4, "note"), skippedNotLogin(5, "creditCard")}
                                 << QList<StoredEntry>{
                                        {"Mail", "ann@example.org", "pw1", "https://mail.example.org", "", "Personal"},
                                        {"Git", "bob", "pw2", "https://git.example.com",
                                         "ssh too\nemail: bob@example.com\notpauth://totp/Git?secret=JBFHX9CSUMMI2IFV",
                                         "Work"}}
                                 << QStringList{"Personal", "Work"};
    // An unrecognised column such as additional_urls goes into the notes as a "name: value" line.
    QTest::newRow("NordPass") << "nordpass.csv" << 4
                              << QStringList{skippedNotLogin(4, "credit_card"), skippedNotLogin(5, "folder")}
                              << QList<StoredEntry>{
                                     {"Mail", "ann", "pw1", "https://mail.example.org", "", "Personal"},
                                     {"Shop", "bob@example.com", "pw2", "https://shop.example.com",
                                      "additional_urls: [\"https://m.shop.example.com\"]", ""}}
                              << QStringList{"Personal"};
    // Three rows are counted, and rows 3 and 4 are skipped, so only the Mail login on row 2 is
    // stored.
    QTest::newRow("Enpass") << "enpass.csv" << 3 << QStringList{skippedNotLogin(3, "note"), skippedNotLogin(4, "other")}
                            << QList<StoredEntry>{{"Mail", "ann", "pw1", "https://mail.example.org",
                                                   "my note\nEmail: ann@example.org\notpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mail", ""}}
                            << QStringList{};
    // The quoted "line;1" keeps its semicolon even though semicolon is the separator here, and the
    // formula-like cells stay text.
    QTest::newRow("spreadsheet, semicolons, BOM") << "spreadsheet_semicolon_bom.csv" << 2 << QStringList{}
                                                  << QList<StoredEntry>{
                                                         {"Bank", "ann", "pw1", "https://bank.example.org", "line;1",
                                                          "Finance"},
                                                         {"Shop", "bob", "=SUM(A1:A2)", "https://shop.example.com",
                                                          "+1 555", "Finance"}}
                                                  << QStringList{"Finance"};
}

// Besides the field checks, each stored key is checked by computing a code from it.
void TestImportService::managerExports()
{
    QFETCH(QString, fixture);
    QFETCH(int, total);
    QFETCH(QStringList, errors);
    QFETCH(QList<StoredEntry>, entries);
    QFETCH(QStringList, categories);

    const QString path = fixturePath(fixture);
    // The path is printed on failure so that a missing fixture is easy to spot.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const ImportResult result = runImport(path, m_key);
    QCOMPARE(result.errors, errors);
    QCOMPARE(result.totalRows, total);
    QCOMPARE(result.importedCount, int(entries.size()));
    QCOMPARE(storedEntries(m_key), entries);
    QCOMPARE(storedCategoryNames(m_key), categories);

    // Every imported key gives the code another implementation gives.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const StoredEntry &entry : entries) {
        // Entries whose notes give no parameters are passed over.
        const std::optional<OtpParameters> key = OtpNotes::parameters(entry.notes);
        if (!key)
            continue;
        // Both codes use the same now, so they cannot fall into different time steps.
        QCOMPARE(OtpCode::totp(*key, now), independentTotp(*key, now));
    }
}

// The category "WORK" exists before the import; "Gone" is created and then deleted.
void TestImportService::existingCategoryIsReused()
{
    const qint64 work = await(db().addCategory(QStringLiteral("WORK"), m_key));
    // deleteCategory receives the id that the inner addCategory returns.
    await(db().deleteCategory(await(db().addCategory(QStringLiteral("Gone"), m_key))));
    const ImportResult result =
        importBytes("site,username,password,category\nA,a,p,Work\nB,b,p,gone\n", m_key);
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.importedCount, 2);
    // "Work" finds the existing "WORK" regardless of case, so entry A shows the stored spelling.
    QCOMPARE(storedEntries(m_key), (QList<StoredEntry>{{"A", "a", "p", "", "", "WORK"}, {"B", "b", "p", "", "", "gone"}}));
    // A deleted category is not found again: a new live one is made.
    QCOMPARE(storedCategoryNames(m_key), (QStringList{"WORK", "Gone", "gone"}));
    // RawDatabase reads the SQLite tables directly. This confirms that entry A points at the same
    // category id created above, not at a new one.
    RawDatabase raw;
    QCOMPARE(raw.value("SELECT category_id FROM passwords ORDER BY id LIMIT 1").toLongLong(), work);
}

// The trigger aborts every insert into categories.
void TestImportService::categoryThatCannotBeCreatedLeavesTheEntryUncategorised()
{
    RawDatabase raw;
    raw.exec("CREATE TRIGGER no_categories BEFORE INSERT ON categories BEGIN SELECT RAISE(ABORT, 'no room'); END");
    const ImportResult result =
        importBytes("site,username,password,category\nA,a,p,Mail\nB,b,p,mail\n", m_key);
    // Each row reports its own failure with its row number and its own spelling, so a failed
    // "Mail" is tried again for "mail".
    QCOMPARE(result.errors, (QStringList{texts()->importErrorCannotCreateCategory(2, "Mail"),
                                         texts()->importErrorCannotCreateCategory(3, "mail")}));
    // The entries are still stored, only without a category.
    QCOMPARE(result.importedCount, 2);
    QCOMPARE(storedEntries(m_key), (QList<StoredEntry>{{"A", "a", "p", "", "", ""}, {"B", "b", "p", "", "", ""}}));
}

void TestImportService::failedRowKeepsTheOthers()
{
    RawDatabase raw;
    // Every insert after the first fails; each row is still tried.
    raw.exec("CREATE TRIGGER only_one BEFORE INSERT ON passwords WHEN (SELECT count(*) FROM passwords) >= 1 "
             "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    // Rows B and C are rows 3 and 4, which is where the messages below expect them.
    const ImportResult result = importBytes("site,username,password\nA,a,p\nB,b,p\nC,c,p\n", m_key);
    QCOMPARE(result.totalRows, 3);
    QCOMPARE(result.importedCount, 1);
    QCOMPARE(result.errors.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // With an empty detail, the prefix is the fixed part of the save message, so the test
        // checks the start of the message and, separately, that the trigger's text is passed
        // through. i = 0 gives row 3 and i = 1 gives row 4.
        const QString prefix = texts()->importErrorRowDbSave(3 + i, QString());
        QVERIFY2(result.errors.at(i).startsWith(prefix) && result.errors.at(i).contains("disk says no"),
                 qPrintable(result.errors.at(i)));
    }
    // No surrounding transaction: the row stored before the failures stays.
    QCOMPARE(storedEntries(m_key), (QList<StoredEntry>{{"A", "a", "p", "", "", ""}}));
}

// Dropping the categories table makes a failure that belongs to no single row: the whole import
// ends.
void TestImportService::failureOutsideTheRowsEndsTheImport()
{
    RawDatabase raw;
    raw.exec("DROP TABLE categories");
    const ImportResult result = importBytes("site,username,password\nA,a,p\nB,b,p\n", m_key);
    // Rows are still counted (2), but none is stored, and one generic message that names the
    // missing table replaces any per-row messages.
    QCOMPARE(result.totalRows, 2);
    QCOMPARE(result.importedCount, 0);
    QCOMPARE(result.errors.size(), 1);
    QVERIFY2(result.errors.first().startsWith(texts()->importErrorGeneric("Exception: ")),
             qPrintable(result.errors.first()));
    QVERIFY(result.errors.first().contains("categories"));
    // This checks the table itself: no row reached passwords before the failure.
    QCOMPARE(raw.value("SELECT count(*) FROM passwords").toInt(), 0);
}

// A path that cannot be opened gives one generic message and zero counts, not a crash.
void TestImportService::unreadableFile()
{
    const ImportResult result = runImport(QStringLiteral("/nonexistent/dir/file.csv"), m_key);
    QCOMPARE(result.totalRows, 0);
    QCOMPARE(result.importedCount, 0);
    QCOMPARE(result.errors.size(), 1);
    QVERIFY2(result.errors.first().startsWith(texts()->importErrorGeneric("Exception: ")),
             qPrintable(result.errors.first()));
}

void TestImportService::badInput_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QList<StoredEntry>>("entries");

    // Since the multiplier is odd, i times it modulo 256 takes each byte value once per 256 steps,
    // so the 4096 bytes go through every value 16 times, starting with a NUL at i = 0.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) & 0xff));
    QTest::newRow("binary file") << binary << 0 << QStringList{texts()->importErrorNotText()} << QList<StoredEntry>{};
    // A single NUL byte in otherwise readable text rejects the whole file; nothing is counted.
    QTest::newRow("NUL bytes") << QByteArray("site,username,password\nA,a") + '\0' + QByteArray("b,p\n") << 0
                               << QStringList{texts()->importErrorNotText()} << QList<StoredEntry>{};
    // The quote opened in row 2 does not swallow the following lines. Row 2 is reported as
    // malformed, and "B,b,p" is still read as row 3 and stored.
    QTest::newRow("unbalanced quote") << QByteArray("site,username,password\nA,a,\"open\nB,b,p\n") << 2
                                      << QStringList{texts()->importErrorRowSkippedFormat(2)}
                                      << QList<StoredEntry>{{"B", "b", "p", "", "", ""}};
}

void TestImportService::badInput()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, total);
    QFETCH(QStringList, errors);
    QFETCH(QList<StoredEntry>, entries);
    const ImportResult result = importBytes(csv, m_key);
    QCOMPARE(result.errors, errors);
    QCOMPARE(result.totalRows, total);
    QCOMPARE(result.importedCount, int(entries.size()));
    QCOMPARE(storedEntries(m_key), entries);
}

// The encoder is made with default flags and writes no byte-order mark. The cases below prepend
// the mark themselves, and the "without its mark" case really has none.
QByteArray encoded(QStringConverter::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

void TestImportService::encodings_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QList<StoredEntry>>("entries");

    // The text holds letters outside ASCII and a character outside the Basic Multilingual Plane,
    // which UTF-16 stores as a surrogate pair. The lines end in CRLF.
    const QString text = QStringLiteral("site,username,password\r\nMüller,José,p€ß😀\r\n");
    const QList<StoredEntry> mueller{{"Müller", "José", "p€ß😀", "", "", ""}};
    QTest::newRow("UTF-8") << text.toUtf8() << QStringList{} << mueller;
    QTest::newRow("UTF-8 with its mark") << "\xef\xbb\xbf" + text.toUtf8() << QStringList{} << mueller;
    QTest::newRow("UTF-16 LE with its mark") << "\xff\xfe" + encoded(QStringConverter::Utf16LE, text) << QStringList{}
                                             << mueller;
    QTest::newRow("UTF-16 BE with its mark") << "\xfe\xff" + encoded(QStringConverter::Utf16BE, text) << QStringList{}
                                             << mueller;
    // A spreadsheet's "ANSI" text: not UTF-8, so Windows-1252.
    QTest::newRow("Windows-1252 letters") << QByteArray("site,username,password\nM\xfcller,Jos\xe9,\xdf\xe7\xf1\n")
                                          << QStringList{} << QList<StoredEntry>{{"Müller", "José", "ßçñ", "", "", ""}};
    // All 32 bytes from 0x80 to 0x9F appear. Those the Windows-1252 table assigns become their
    // characters, and the five it leaves unassigned keep their own value as a code point, as the
    // last five characters of the expected password show.
    QTest::newRow("Windows-1252 0x80-0x9F")
        << QByteArray("site,username,password\n\x80\x8a\x8c\x8e\x9a\x9c\x9e\x9f,\x82\x84\x85\x91\x92\x93\x94,"
                      "\x83\x86\x87\x88\x89\x8b\x95\x96\x97\x98\x99\x9b\x81\x8d\x8f\x90\x9d\n")
        << QStringList{}
        << QList<StoredEntry>{{"€ŠŒŽšœžŸ", "‚„…‘’“”", "ƒ†‡ˆ‰‹•–—˜™›\u0081\u008d\u008f\u0090\u009d", "", "", ""}};
    // A UTF-8 lead byte with nothing after it makes the file invalid UTF-8, so the whole file is
    // read as Windows-1252 and the byte becomes Ã.
    QTest::newRow("UTF-8 cut off at the end is Windows-1252")
        << QByteArray("site,username,password\nA,a,p\xc3") << QStringList{}
        << QList<StoredEntry>{{"A", "a", "pÃ", "", "", ""}};
    // Once a UTF-8 mark is present, invalid UTF-8 is an error instead of falling back to
    // Windows-1252.
    QTest::newRow("invalid UTF-8 after its mark")
        << QByteArray("\xef\xbb\xbfsite,username,password\nA,\xff,p\n") << QStringList{texts()->importErrorNotText()}
        << QList<StoredEntry>{};
    // One byte is left over after the last complete UTF-16 code unit.
    QTest::newRow("UTF-16 with an odd byte left")
        << "\xff\xfe" + encoded(QStringConverter::Utf16LE, text) + 'x' << QStringList{texts()->importErrorNotText()}
        << QList<StoredEntry>{};
    // The two added bytes form, in little-endian order, a high surrogate with no low surrogate
    // after it.
    QTest::newRow("UTF-16 with an unpaired surrogate")
        << "\xff\xfe" + encoded(QStringConverter::Utf16LE, text) + QByteArray("\x00\xd8", 2)
        << QStringList{texts()->importErrorNotText()} << QList<StoredEntry>{};
    // Without a mark the file is not read as UTF-16, and the zero bytes its ASCII characters carry
    // get it rejected as not text.
    QTest::newRow("UTF-16 without its mark") << encoded(QStringConverter::Utf16LE, text)
                                             << QStringList{texts()->importErrorNotText()} << QList<StoredEntry>{};
}

// totalRows is not compared here; only the stored text matters.
void TestImportService::encodings()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, errors);
    QFETCH(QList<StoredEntry>, entries);
    const ImportResult result = importBytes(csv, m_key);
    QCOMPARE(result.errors, errors);
    QCOMPARE(result.importedCount, int(entries.size()));
    QCOMPARE(storedEntries(m_key), entries);
}

// A row counts as already present when its site, username, password and url all equal those of a
// live entry, with case significant. Notes and category are not compared, and deleted entries are
// left out.
void TestImportService::rowsAlreadyInTheVaultAreSkipped_data()
{
    QTest::addColumn<QByteArray>("first");  // imported before
    QTest::addColumn<bool>("deleteFirst");  // the entries of the first import deleted again
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("imported");      // by the second import
    QTest::addColumn<int>("duplicates");
    QTest::addColumn<QList<StoredEntry>>("entries");

    // The file holds one row with every field filled and one with only site, username and
    // password.
    const QByteArray file("site,username,password,url,notes,category\nA,a,p,https://a,n,Work\nB,b,q,,,\n");
    const QList<StoredEntry> once{{"A", "a", "p", "https://a", "n", "Work"}, {"B", "b", "q", "", "", ""}};
    QTest::newRow("the same file twice") << file << false << file << 0 << 2 << once;
    QTest::newRow("deleted entries do not count") << file << true << file << 2 << 0 << once;
    // An empty first file means the first import is not run at all.
    QTest::newRow("the same row twice in one file")
        << QByteArray() << false << QByteArray("site,username,password\nA,a,p\nB,b,p\nA,a,p\n") << 2 << 1
        << QList<StoredEntry>{{"A", "a", "p", "", "", ""}, {"B", "b", "p", "", "", ""}};
    QTest::newRow("other notes and category still equal")
        << file << false << QByteArray("site,username,password,url,notes,category\nA,a,p,https://a,other,Home\n") << 0
        << 1
        << once;
    QTest::newRow("one field differs")
        << file << false
        << QByteArray("site,username,password,url\na,a,p,https://a\nA,A,p,https://a\nA,a,P,https://a\nA,a,p,https://b\n")
        << 4 << 0
        << once + QList<StoredEntry>{{"a", "a", "p", "https://a", "", ""}, {"A", "A", "p", "https://a", "", ""},
                                     {"A", "a", "P", "https://a", "", ""}, {"A", "a", "p", "https://b", "", ""}};
    // The first import stores the empty site under the default name. Both the empty-site row and
    // the row spelling that name out then match it: 2 duplicates, nothing imported.
    QTest::newRow("no site equals the default site")
        << QByteArray("site,username,password\n,u,p\n") << false
        << QByteArray("site,username,password\n,u,p\n") + texts()->importDefaultSiteName().toUtf8() + ",u,p\n" << 0 << 2
        << QList<StoredEntry>{{texts()->importDefaultSiteName(), "u", "p", "", "", ""}};
}

void TestImportService::rowsAlreadyInTheVaultAreSkipped()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, deleteFirst);
    QFETCH(QByteArray, second);
    QFETCH(int, imported);
    QFETCH(int, duplicates);
    QFETCH(QList<StoredEntry>, entries);
    // Importing into an empty vault must find no duplicates.
    if (!first.isEmpty())
        QCOMPARE(importBytes(first, m_key).duplicateCount, 0);
    // The rows are marked deleted directly in the table, leaving them stored but not live.
    if (deleteFirst)
        RawDatabase().exec("UPDATE passwords SET is_deleted = 1");
    const ImportResult result = importBytes(second, m_key);
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.importedCount, imported);
    QCOMPARE(result.duplicateCount, duplicates);
    QCOMPARE(storedEntries(m_key), entries);
}

void TestImportService::largeInputs()
{
    // A 1 MB field with separators, quotes and line breaks, stored whole.
    QString big;
    big.reserve(1 << 20);
    // The chunk repeats until the string holds at least 1 << 20 UTF-16 code units; the emoji
    // counts as two.
    while (big.size() < (1 << 20))
        big += QStringLiteral("x,y \"q\"\nñ😀;");
    // The marks at both ends reveal any trimming or truncation of the field.
    big = QLatin1Char('<') + big + QLatin1Char('>');
    QString quoted = big;
    // Doubling every quote mark is how CSV writes a quote inside a quoted cell.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    ImportResult result =
        importBytes(("site,username,password,notes\nBig,b,p,\"" + quoted + "\"\n").toUtf8(), m_key);
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.importedCount, 1);
    QList<StoredEntry> stored = storedEntries(m_key);
    QCOMPARE(stored.size(), 1);
    // QVERIFY rather than QCOMPARE, so that a failure does not print both megabyte strings.
    QVERIFY(stored.first().notes == big);

    // A header of 1,000 columns with the required ones at its end.
    QStringList header;
    QStringList values;
    // 997 filler columns plus the three required ones make 1,000; the filler names match no known
    // header.
    for (int i = 0; i < 997; ++i) {
        header << QStringLiteral("c%1").arg(i);
        values << QString::number(i);
    }
    header << "site" << "username" << "password";
    values << "Wide" << "w" << "pw";
    result = importBytes((header.join(',') + '\n' + values.join(',') + '\n').toUtf8(), m_key);
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.importedCount, 1);

    // 50 MB, almost all of it blank lines, which count for nothing.
    QByteArray huge("site,username,password\nFirst,f,p1\n");
    // Each blank line is 999 spaces plus a newline, 1,000 bytes in all.
    const QByteArray blankLine = QByteArray(999, ' ') + "\n";
    // Reserving the space once avoids repeated reallocation while about 50,000 lines are appended.
    huge.reserve(50 * 1000 * 1000 + 100);
    while (huge.size() < 50 * 1000 * 1000)
        huge += blankLine;
    huge += "Last,l,p2\nshort\n";
    result = importBytes(huge, m_key);
    // Blank lines get no number, so First is row 2, Last row 3 and "short" row 4, even though
    // millions of bytes lie between them.
    QCOMPARE(result.errors, QStringList{texts()->importErrorRowSkippedFormat(4)});
    QCOMPARE(result.totalRows, 3);
    QCOMPARE(result.importedCount, 2);
    stored = storedEntries(m_key);
    // Four entries are stored: the big one, the wide one, First and Last. This assumes entries
    // come back in the order they were stored.
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored.at(2), (StoredEntry{"First", "f", "p1", "", "", ""}));
    QCOMPARE(stored.at(3), (StoredEntry{"Last", "l", "p2", "", "", ""}));
}

QTEST_GUILESS_MAIN(TestImportService)
#include "tst_import_service.moc"
