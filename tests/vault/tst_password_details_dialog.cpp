// The entry details: which rows show, masking and revealing, copying (real
// value, secret hint, message), the display form of times, and auto-type
// through real helper programs.

#include "vault_test_support.h"

#include "app/message_bar.h"
#include "desktop/auto_type_service.h"
#include "l10n/app_localizations.h"
#include "vault/clipboard_manager.h"
#include "vault/password_details_dialog.h"
#include "otp/otp_code.h"
#include "otp/otpauth_uri.h"
#include "support/independent_totp.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

namespace {

AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// Builds a complete entry with default values. Each given pair replaces one field, and a pair
// whose value is `absent` removes the field, e.g. {{"url", absent}} gives an entry with no "url"
// key.
PasswordRecord entryWith(std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    PasswordRecord entry{{"id", 1},
                         {"site", "Example"},
                         {"username", "user"},
                         {"password", "pw"},
                         {"notes", ""},
                         {"url", ""},
                         {"created_at", "2024-05-01T09:30:12.345Z"},
                         {"updated_at", "2024-05-02T10:00:00.000Z"}};
    for (const auto &[name, value] : fields) {
        // Values holding a nullptr mark a field to remove.
        if (value.metaType() == QMetaType::fromType<std::nullptr_t>())
            entry.remove(QLatin1String(name));
        else
            entry.insert(QLatin1String(name), value);
    }
    return entry;
}

const QVariant absent = QVariant::fromValue(nullptr);

// The "field" names of the rows, in the order shown.
QStringList fieldsOf(const QVariantList &rows)
{
    QStringList fields;
    for (const QVariant &row : rows)
        fields << row.toMap().value("field").toString();
    return fields;
}

// Gives "<no row>" when no row has the field, so a missing row can be compared like any other
// value.
QString shownValue(const PasswordDetailsDialog &dialog, const QString &field)
{
    for (const QVariant &row : dialog.rows())
        if (row.toMap().value("field") == field)
            return row.toMap().value("value").toString();
    return QStringLiteral("<no row>");
}

// The code another implementation gives now, in two groups; retried when a
// period turns while `make` runs, so both sides saw the same period.
template<typename Make>
QString codeNow(const QString &uri, Make make)
{
    // Dereferenced without a check, so the URIs passed in must be ones that parse.
    const OtpParameters key = *OtpauthUri::parse(uri);
    for (;;) {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        make();
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        // The same counter before and after means `make` ran within one period, so the code for
        // `after` is the one the dialog computed; otherwise `make` runs again.
        if (OtpCode::counterAt(before, key.period) == OtpCode::counterAt(after, key.period))
            return OtpCode::grouped(independentTotp(key, after));
    }
}

const QString keyLine = QStringLiteral("otpauth://totp/Example:user?secret=JBFHX9CSUMMI2IFV&issuer=Example");

} // namespace

class TestPasswordDetailsDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void rows_data();
    void rows();
    void labelsAreUpperCase();
    void title_data();
    void title();
    void maskedUntilRevealed_data();
    void maskedUntilRevealed();
    void copyPutsTheRealValue_data();
    void copyPutsTheRealValue();
    void formatDate_data();
    void formatDate();
    void dateRows();

    void autoType_data();
    void autoType();

    void oneTimeCodeRow_data();
    void oneTimeCodeRow();
    void copyOneTimeCode();
    void codeTurnsAtThePeriodBoundary();

private:
    // Holds one subdirectory per auto-type data row, each with its own helper script and output
    // file.
    QTemporaryDir m_helpers;
};

void TestPasswordDetailsDialog::initTestCase()
{
    // Two hours east of UTC, without daylight saving.
    qputenv("TZ", "UTC-2");
    // tzset makes the C library read TZ again, so local time is UTC+2 in every expected time
    // below.
    tzset();
    QVERIFY(m_helpers.isValid());
}

void TestPasswordDetailsDialog::init()
{
    await(db().closeAndDeleteDatabase());
}

void TestPasswordDetailsDialog::rows_data()
{
    QTest::addColumn<PasswordRecord>("entry");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("username");
    // Empty url and notes give no rows.
    QTest::newRow("no URL, no notes") << entryWith({}) << QStringList{"username", "password"} << "user";
    QTest::newRow("everything") << entryWith({{"url", "https://e"}, {"notes", "n"}})
                                << QStringList{"url", "username", "password", "notes"} << "user";
    QTest::newRow("empty user name: no row")
        << entryWith({{"username", ""}}) << QStringList{"password"} << "<no row>";
    // A missing user name still gets a row showing "N/A", unlike an empty one, which gets no row.
    QTest::newRow("missing user name: N/A")
        << entryWith({{"username", absent}}) << QStringList{"username", "password"} << "N/A";
    QTest::newRow("missing url and notes")
        << entryWith({{"url", absent}, {"notes", absent}}) << QStringList{"username", "password"} << "user";
    // A missing password still gets its row.
    QTest::newRow("missing password: N/A") << entryWith({{"password", absent}})
                                           << QStringList{"username", "password"} << "user";
}

void TestPasswordDetailsDialog::rows()
{
    QFETCH(PasswordRecord, entry);
    QFETCH(QStringList, fields);
    QFETCH(QString, username);
    PasswordDetailsDialog dialog(entry);
    QCOMPARE(fieldsOf(dialog.rows()), fields);
    QCOMPARE(shownValue(dialog, "username"), username);
    // Both date rows appear whatever the entry holds.
    QCOMPARE(fieldsOf(dialog.dateRows()), QStringList({"created_at", "updated_at"}));
    for (const QVariant &row : dialog.rows())
        QVERIFY(row.toMap().value("canCopy").toBool());
    for (const QVariant &row : dialog.dateRows())
        QVERIFY(!row.toMap().value("canCopy").toBool());
}

void TestPasswordDetailsDialog::labelsAreUpperCase()
{
    PasswordDetailsDialog dialog(entryWith({{"url", "u"}, {"notes", "n"}}));
    QStringList labels;
    // Labels appear in row order: url, user, password, notes, then the two dates.
    for (const QVariant &row : dialog.rows() + dialog.dateRows())
        labels << row.toMap().value("label").toString();
    QCOMPARE(labels, QStringList({texts()->urlText().toUpper(), texts()->userText().toUpper(),
                                  texts()->passwordText().toUpper(), texts()->notesText().toUpper(),
                                  texts()->createdText().toUpper(), texts()->modifiedText().toUpper()}));
}

void TestPasswordDetailsDialog::title_data()
{
    QTest::addColumn<PasswordRecord>("entry");
    QTest::addColumn<QString>("title");
    QTest::newRow("site") << entryWith({}) << "Example";
    QTest::newRow("no site") << entryWith({{"site", absent}}) << texts()->detailsText();
    // An empty site falls back to the same title as a missing one.
    QTest::newRow("empty site") << entryWith({{"site", ""}}) << texts()->detailsText();
}

void TestPasswordDetailsDialog::title()
{
    QFETCH(PasswordRecord, entry);
    QFETCH(QString, title);
    QCOMPARE(PasswordDetailsDialog(entry).title(), title);
}

void TestPasswordDetailsDialog::maskedUntilRevealed_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("bullets");
    QTest::newRow("12 characters") << "abcdefghijkl" << 12;
    // The emoji is a surrogate pair, two code units, plus "a": 3 bullets.
    QTest::newRow("one per UTF-16 code unit") << QStringLiteral("a\U0001F600") << 3;
}

void TestPasswordDetailsDialog::maskedUntilRevealed()
{
    QFETCH(QString, password);
    QFETCH(int, bullets);
    PasswordDetailsDialog dialog(entryWith({{"password", password}}));
    // U+2022 is the bullet character.
    QCOMPARE(shownValue(dialog, "password"), QString(bullets, QChar(0x2022)));
    dialog.togglePasswordRevealed();
    QCOMPARE(shownValue(dialog, "password"), password);
    dialog.togglePasswordRevealed();
    QCOMPARE(shownValue(dialog, "password"), QString(bullets, QChar(0x2022)));
    // Other rows are never masked.
    QCOMPARE(shownValue(dialog, "username"), "user");
}

void TestPasswordDetailsDialog::copyPutsTheRealValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("copied");
    QTest::newRow("masked password") << "password" << "s3cr3t-pässword";
    QTest::newRow("user name") << "username" << "user";
    QTest::newRow("url") << "url" << "https://example.com";
    QTest::newRow("notes") << "notes" << "line 1\nline 2";
}

void TestPasswordDetailsDialog::copyPutsTheRealValue()
{
    QFETCH(QString, field);
    QFETCH(QString, copied);
    Navigator nav;
    auto dialog = std::make_unique<PasswordDetailsDialog>(entryWith(
        {{"password", "s3cr3t-pässword"}, {"url", "https://example.com"}, {"notes", "line 1\nline 2"}}));
    auto *details = dialog.get();
    auto showing = nav.showDialog(std::move(dialog));
    // Puts other text first, so a copy that writes nothing fails the check.
    QGuiApplication::clipboard()->setText("before");

    details->copy(field);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), copied);
    // The copied value carries the password manager hint with the value "secret".
    QCOMPARE(data->data(ClipboardManager::passwordManagerHintFormat), QByteArray("secret"));
    QCOMPARE(nav.messageBar()->last().text, texts()->passwordCopiedText());
    // Copying the masked password does not reveal it.
    QVERIFY(!details->isPasswordRevealed());
    QVERIFY(ClipboardManager::instance().isClearingPending());
    details->closeDialog();
    QCoro::waitFor(showing);
    // Clears the clipboard and the pending clearing before the next row.
    ClipboardManager::instance()._clearClipboard();
}

void TestPasswordDetailsDialog::formatDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // 09:30 UTC is 11:30 at UTC+2; seconds and fractions are dropped, not rounded.
    QTest::newRow("microseconds, UTC") << "2024-05-01T09:30:12.345678Z" << "2024-05-01 11:30";
    QTest::newRow("milliseconds, UTC") << "2024-05-01T09:30:12.345Z" << "2024-05-01 11:30";
    QTest::newRow("no fraction") << "2024-05-01T09:30:12Z" << "2024-05-01 11:30";
    // 23:59:59.999 UTC plus two hours crosses into 01:59 on the next day and the next year.
    QTest::newRow("into the next year") << "2024-12-31T23:59:59.999Z" << "2025-01-01 01:59";
    // The offset matches the local one, so the time is unchanged.
    QTest::newRow("offset") << "2024-05-01T09:30:12+02:00" << "2024-05-01 09:30";
    // -01:30 puts 09:30 at 11:00 UTC, which is 13:00 local.
    QTest::newRow("offset without colon") << "2024-05-01T09:30:12-0130" << "2024-05-01 13:00";
    QTest::newRow("no zone is local time") << "2024-05-01T09:30:12" << "2024-05-01 09:30";
    QTest::newRow("space separator") << "2024-05-01 09:30:12.5Z" << "2024-05-01 11:30";
    QTest::newRow("basic form") << "20240501T093012Z" << "2024-05-01 11:30";
    // A date alone is read as local midnight.
    QTest::newRow("date only") << "2024-05-01" << "2024-05-01 00:00";
    QTest::newRow("single-digit fields padded") << "2024-01-02T03:04:05Z" << "2024-01-02 05:04";
    // Empty gives "N/A"; each text that does not parse, in the rows below, is shown exactly as
    // stored.
    QTest::newRow("empty") << "" << "N/A";
    QTest::newRow("not a date") << "yesterday" << "yesterday";
    QTest::newRow("month 13") << "2024-13-01T00:00:00Z" << "2024-13-01T00:00:00Z";
    QTest::newRow("31 February") << "2024-02-31T00:00:00Z" << "2024-02-31T00:00:00Z";
    QTest::newRow("hour 25") << "2024-05-01T25:00:00Z" << "2024-05-01T25:00:00Z";
    QTest::newRow("trailing text") << "2024-05-01T09:30:12Z and more" << "2024-05-01T09:30:12Z and more";
}

void TestPasswordDetailsDialog::formatDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(PasswordDetailsDialog::_formatDate(stored), shown);
}

void TestPasswordDetailsDialog::dateRows()
{
    // Covers both fallbacks in the date rows: a missing date and text that is not a date.
    PasswordDetailsDialog dialog(entryWith({{"created_at", absent}, {"updated_at", "garbage"}}));
    const QVariantList rows = dialog.dateRows();
    QCOMPARE(rows.at(0).toMap().value("value").toString(), "N/A");
    QCOMPARE(rows.at(1).toMap().value("value").toString(), "garbage");
}

void TestPasswordDetailsDialog::autoType_data()
{
    QTest::addColumn<QString>("helper"); // shell script body; empty: no helper at all
    QTest::addColumn<QString>("message"); // expected bar text, or empty for none
    QTest::newRow("missing helper")
        << QString() << "Auto-Type error: Exception: Could not start the Auto-Type helper program: ";
    QTest::newRow("helper fails")
        << "cat > /dev/null\nprintf '\\n  focus lost \\n' >&2\nexit 3"
        << "Auto-Type error: Exception: Auto-Type error: focus lost";
    // Writes everything it receives on stdin to the file named by the environment variable.
    QTest::newRow("helper types") << "cat > \"$QUARNEL_TEST_TYPED\"\nexit 0" << QString();
}

void TestPasswordDetailsDialog::autoType()
{
    QFETCH(QString, helper);
    QFETCH(QString, message);
    // One directory per data row, named after its tag with the spaces replaced by underscores.
    const QString dir = m_helpers.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(dir));
    if (!helper.isEmpty()) {
        QFile script(dir + "/autotype");
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\n" + helper + "\n").toUtf8());
        script.close();
        // Makes the script executable for its owner only.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QString typed = dir + "/typed";
    // The helper inherits this variable from the test process.
    qputenv("QUARNEL_TEST_TYPED", typed.toUtf8());
    AutoTypeService::instance().setHelperDirectory(dir);

    const VaultKey key = randomVaultKey();
    addEntry(key, {"Example", "user ü", "pass 😀", {}, {}, {}});
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    f.home->openDetails(0);
    auto *details = f.nav.topDialog<PasswordDetailsDialog>();
    QVERIFY(details);
    auto typing = details->_autoType();
    // Checked before the wait: the dialog is already gone while the helper still runs.
    QVERIFY(f.nav.dialogs().isEmpty()); // closed before the helper runs
    QCoro::waitFor(typing);

    if (message.isEmpty()) {
        QVERIFY(f.bar().history().isEmpty());
        QFile file(typed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The helper gets the user name and the password in UTF-8, each followed by a newline.
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("user ü\npass 😀\n"));
    } else {
        QCOMPARE(f.bar().last().kind, MessageBar::Error);
        QVERIFY2(f.bar().last().text.startsWith(message), qPrintable(f.bar().last().text));
        if (!helper.isEmpty())
            QCOMPARE(f.bar().last().text, message);
    }
    // Stops using the helper directory, so later tests are not affected by it.
    AutoTypeService::instance().setHelperDirectory(QString());
}

void TestPasswordDetailsDialog::oneTimeCodeRow_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("shownNotes");
    QTest::addColumn<QString>("uri");

    // The key line is removed from the notes that are shown, leaving "before\nafter".
    QTest::newRow("key line among notes") << "before\n" + keyLine + "\nafter"
                                          << QStringList{"username", "password", "oneTimeCode", "notes"}
                                          << "before\nafter" << keyLine;
    // When the key line is the only note, no notes row remains.
    QTest::newRow("key line alone: no notes row") << keyLine << QStringList{"username", "password", "oneTimeCode"}
                                                  << "<no row>" << keyLine;
    const QString eight = QStringLiteral("otpauth://totp/x?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA&algorithm=SHA256&digits=8&period=60");
    QTest::newRow("SHA256, 8 digits, 60 s") << eight << QStringList{"username", "password", "oneTimeCode"} << "<no row>"
                                            << eight;
    // The secret does not parse, so the line stays a plain note and no code row appears.
    QTest::newRow("broken key line stays a note")
        << "otpauth://totp/x?secret=JBRUF4RFHVWA9RB8" << QStringList{"username", "password", "notes"}
        << "otpauth://totp/x?secret=JBRUF4RFHVWA9RB8" << "";
}

void TestPasswordDetailsDialog::oneTimeCodeRow()
{
    QFETCH(QString, notes);
    QFETCH(QStringList, fields);
    QFETCH(QString, shownNotes);
    QFETCH(QString, uri);

    std::unique_ptr<PasswordDetailsDialog> dialog;
    // Creates the dialog. It is passed to codeNow, so the expected code comes from the same period
    // in which the dialog computed its own.
    const auto open = [&] { dialog = std::make_unique<PasswordDetailsDialog>(entryWith({{"notes", notes}})); };
    if (uri.isEmpty()) {
        open();
        QVERIFY(!dialog->hasOneTimeCode());
    } else {
        const QString expected = codeNow(uri, open);
        QVERIFY(dialog->hasOneTimeCode());
        QCOMPARE(shownValue(*dialog, "oneTimeCode"), expected);
        QCOMPARE(dialog->oneTimeCode(), expected);
        QVERIFY(dialog->oneTimeCodeSecondsLeft() >= 1);
        // The countdown lies between 1 and the period.
        QVERIFY(dialog->oneTimeCodeSecondsLeft() <= dialog->oneTimeCodePeriod());
    }
    // Checked in both branches, with and without a code.
    QCOMPARE(fieldsOf(dialog->rows()), fields);
    QCOMPARE(shownValue(*dialog, "notes"), shownNotes);
}

void TestPasswordDetailsDialog::copyOneTimeCode()
{
    Navigator nav;
    auto dialog = std::make_unique<PasswordDetailsDialog>(entryWith({{"notes", "hello\n" + keyLine}}));
    auto *details = dialog.get();
    auto showing = nav.showDialog(std::move(dialog));
    QGuiApplication::clipboard()->setText("before");

    // The code of the moment of copying, without the group space.
    const QString expected = codeNow(keyLine, [&] { details->copy(PasswordDetailsDialog::oneTimeCodeField); });
    // The shown code is grouped with a space, but the clipboard gets the digits without it.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(expected).remove(u' '));
    QCOMPARE(nav.messageBar()->last().text, texts()->passwordCopiedText());
    QVERIFY(ClipboardManager::instance().isClearingPending());

    // Copying the notes gives the notes people read, not the key.
    details->copy("notes");
    // The copied notes are only "hello", without the key line.
    QCOMPARE(QGuiApplication::clipboard()->text(), "hello");
    details->closeDialog();
    QCoro::waitFor(showing);
    ClipboardManager::instance()._clearClipboard();
}

void TestPasswordDetailsDialog::codeTurnsAtThePeriodBoundary()
{
    // A two-second period, so the turn comes soon.
    const QString uri = QStringLiteral("otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=2");
    PasswordDetailsDialog dialog(entryWith({{"notes", uri}}));
    const OtpParameters key = *OtpauthUri::parse(uri);
    // rowsChanged marks the code turning; the seconds signal marks each countdown tick.
    QSignalSpy turned(&dialog, &PasswordDetailsDialog::rowsChanged);
    QSignalSpy ticked(&dialog, &PasswordDetailsDialog::oneTimeCodeSecondsLeftChanged);
    for (int turn = 0; turn < 2; ++turn) {
        // 5000 ms is more than two 2-second periods, so a turn is always due within the wait.
        QVERIFY(turned.wait(5000));
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(dialog.oneTimeCode(), OtpCode::grouped(independentTotp(key, now)));
        QCOMPARE(shownValue(dialog, "oneTimeCode"), dialog.oneTimeCode());
        QCOMPARE(dialog.oneTimeCodeSecondsLeft(), OtpCode::secondsLeft(now, 2));
    }
    // Each turn was preceded by at least one tick.
    QVERIFY(ticked.count() >= 2);
}

QTEST_MAIN(TestPasswordDetailsDialog)
#include "tst_password_details_dialog.moc"
