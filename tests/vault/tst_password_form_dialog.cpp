// The entry editor, opened from the home screen over a real vault database:
// validation, what is saved, the category drop-down, the generator and the
// strength meter, and saving once / failing safely.

#include "vault_test_support.h"

#include "app/message_bar.h"
#include "crypto/password_utils.h"
#include "l10n/app_localizations.h"
#include "app/file_dialogs.h"
#include "vault/password_form_dialog.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>

namespace {

AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// Counts rows with plain SQL on the passwords table rather than through the vault, so a write that
// the app sent but the list never showed still counts.
int storedRows()
{
    RawDatabase raw;
    return raw.value("SELECT COUNT(*) FROM passwords").toInt();
}

} // namespace

// A QR code image made by a standard encoder.
bool writeQrImage(const QString &path, const QString &text)
{
    QProcess encoder;
    encoder.start(QStringLiteral("qrencode"), {QStringLiteral("-o"), path, QStringLiteral("-s"), QStringLiteral("6"), text});
    // False on any failure: the encoder program cannot start, it runs past ten seconds, or it
    // exits with a non-zero code. Here -o names the output file and -s sets the pixel size of each
    // module.
    return encoder.waitForFinished(10000) && encoder.exitCode() == 0;
}

// The notes line expected when the bare key in oneTimeCodeSecret_data is saved with site "Mail"
// and user name "ann", the values set before each such save.
const QString mailKeyLine = QStringLiteral("otpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mail");

class TestPasswordFormDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void requiredFields_data();
    void requiredFields();
    void optionalFieldsStoreEmpty();
    void deletedCategoryKeepsItsId();
    void generateShowsANewPasswordEachTime();
    void strengthFollowsThePassword_data();
    void strengthFollowsThePassword();
    void doubleSaveSavesOnce();
    void savingLocksTheForm();
    void failedSaveKeepsEverything();
    void cancelSavesNothing();
    void lateFailureAfterALockShowsNothing();

    void oneTimeCodeSecret_data();
    void oneTimeCodeSecret();
    void editingTheKeyEditsItsNotesLine_data();
    void editingTheKeyEditsItsNotesLine();
    void qrCodeFromImage_data();
    void qrCodeFromImage();
};

void TestPasswordFormDialog::init()
{
    // QtTest calls init before every test function and before each data row, so each row starts on
    // a new, empty database. The storedRows() == 0 checks depend on that.
    await(db().closeAndDeleteDatabase());
}

void TestPasswordFormDialog::requiredFields_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("saved");
    // Only an empty value is missing. A value made of spaces counts as filled and is stored
    // exactly as typed, as the last two rows show.
    QTest::newRow("no site") << "" << "u" << "p" << false;
    QTest::newRow("no user name") << "s" << "" << "p" << false;
    QTest::newRow("no password") << "s" << "u" << "" << false;
    QTest::newRow("nothing") << "" << "" << "" << false;
    QTest::newRow("a space is filled") << "s" << " " << "p" << true;
    QTest::newRow("spaces everywhere") << "  " << " " << "   " << true;
}

void TestPasswordFormDialog::requiredFields()
{
    QFETCH(QString, site);
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(bool, saved);
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    // The returned task ends only when the dialog closes. It is kept and waited for at the end, so
    // the fixture is not torn down while the dialog is still open.
    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    QVERIFY(form);
    form->setSite(site);
    form->setUsername(username);
    form->setPassword(password);
    run(form->_saveForm());

    if (!saved) {
        // A refused save leaves the same dialog on top, so the user can correct the form.
        QCOMPARE(f.nav.topDialog<PasswordFormDialog>(), form);
        QCOMPARE(f.bar().last().text, texts()->mandatoryFieldMessage());
        // A missing field is reported with the Default kind, not Error. That sets it apart from a
        // failed write, as in failedSaveKeepsEverything.
        QCOMPARE(f.bar().last().kind, MessageBar::Default);
        QCOMPARE(storedRows(), 0);
        form->cancel();
    } else {
        QVERIFY(f.nav.dialogs().isEmpty());
        // The database was empty before this row, so the first entry is the one just saved.
        const PasswordRecord stored = storedEntry(f.key, f.home->allEntries().first().value("id").toLongLong());
        QCOMPARE(stored.value("site").toString(), site);
        QCOMPARE(stored.value("username").toString(), username);
        QCOMPARE(stored.value("password").toString(), password);
    }
    QCoro::waitFor(showing);
}

void TestPasswordFormDialog::optionalFieldsStoreEmpty()
{
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    // A new entry starts on index 0, the "No Category" item.
    QCOMPARE(form->categoryIndex(), 0);
    form->setSite("s");
    form->setUsername("u");
    form->setPassword("p");
    run(form->_saveForm());
    QCoro::waitFor(showing);
    RawDatabase raw;
    const QVariantMap row = raw.rows("SELECT notes, url, category_id FROM passwords").value(0);
    // Empty notes and url are stored as empty strings, not NULL, while the unchosen category is
    // stored as NULL.
    QCOMPARE(row.value("notes"), QVariant(QString("")));
    QCOMPARE(row.value("url"), QVariant(QString("")));
    QVERIFY(row.value("category_id").isNull());
}

void TestPasswordFormDialog::deletedCategoryKeepsItsId()
{
    const VaultKey key = randomVaultKey();
    const qint64 kept = addCategory(key, "Kept");
    const qint64 gone = addCategory(key, "Gone");
    // Both entries point at "Gone", so each half of the test has its own untouched entry that
    // still holds the deleted id.
    const qint64 first = addEntry(key, {"first", "u", "p", {}, {}, gone});
    const qint64 second = addEntry(key, {"second", "u", "p", {}, {}, gone});
    // Deleting the category after the entries exist leaves them with a category_id that matches no
    // category.
    await(db().deleteCategory(gone));
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    const QList<PasswordRecord> entries = f.home->allEntries();

    // Untouched, the old id is saved again.
    auto editing = f.home->_showEditPasswordDialog(entries.at(0));
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    // The deleted category is not offered. Only "No Category" and the remaining "Kept" appear.
    QCOMPARE(form->categoryNames(), QStringList({texts()->noCategotyText(), "Kept"}));
    // -1 means no item matches the entry's stored id. The form does not fall back to "No
    // Category".
    QCOMPARE(form->categoryIndex(), -1);
    form->setNotes("changed");
    run(form->_saveForm());
    QCoro::waitFor(editing);
    QCOMPARE(storedEntry(key, first).value("category_id").toLongLong(), gone);
    QCOMPARE(storedEntry(key, first).value("notes").toString(), "changed");

    // Picking an item replaces it: "No Category" stores NULL.
    editing = f.home->_showEditPasswordDialog(entries.at(1));
    form = f.nav.topDialog<PasswordFormDialog>();
    form->selectCategoryAt(0);
    QCOMPARE(form->categoryIndex(), 0);
    run(form->_saveForm());
    QCoro::waitFor(editing);
    QVERIFY(storedEntry(key, second).value("category_id").isNull());
    // "Kept" is only there so the drop-down has a real second item, checked at the line that
    // compares categoryNames.
    Q_UNUSED(kept);
}

void TestPasswordFormDialog::generateShowsANewPasswordEachTime()
{
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    QVERIFY(!form->isPasswordVisible());
    // Two groups of six lower-case letters and a third group of any six characters, joined by
    // hyphens.
    const QRegularExpression shape("^[a-z]{6}-[a-z]{6}-.{6}$");

    form->_generateAndSetPassword();
    const QString first = form->password();
    QVERIFY2(shape.match(first).hasMatch(), qPrintable(first));
    // Generating makes the password visible, so the user sees the new value.
    QVERIFY(form->isPasswordVisible());
    // Strength is measured in sixths, as the strength rows show, so a generated password rates at
    // least 5 of 6.
    QVERIFY(form->strength() >= 5.0 / 6.0);
    QVERIFY(!form->strengthLabel().isEmpty());

    form->setPassword("abc");
    // Typing "abc" drops the meter to very weak, which gives the next generate a change to show.
    QCOMPARE(form->strengthLabel(), texts()->strengthVeryWeak());
    form->_generateAndSetPassword();
    const QString second = form->password();
    QVERIFY(shape.match(second).hasMatch());
    QVERIFY(second != first);
    QVERIFY(form->isPasswordVisible()); // stays visible, not flipped back
    QVERIFY(form->strengthLabel() != texts()->strengthVeryWeak());
    form->cancel();
    QCoro::waitFor(showing);
}

void TestPasswordFormDialog::strengthFollowsThePassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<double>("strength");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("color");
    // Strength is in sixths. For example "abc" gives 1/6, very weak and red, and "Abcdefgh1" gives
    // 4/6, good and blue. The empty password gives 0, no label and grey.
    QTest::newRow("empty") << "" << 0.0 << "" << PasswordUtils::greyColor;
    QTest::newRow("abc") << "abc" << 1.0 / 6 << texts()->strengthVeryWeak() << PasswordUtils::redColor;
    QTest::newRow("abcdefgh") << "abcdefgh" << 2.0 / 6 << texts()->strengthWeak() << PasswordUtils::orangeColor;
    QTest::newRow("Abcdefgh1") << "Abcdefgh1" << 4.0 / 6 << texts()->strengthGood() << PasswordUtils::blueColor;
    QTest::newRow("Abcdefgh1234!") << "Abcdefgh1234!" << 1.0 << texts()->strengthStrong() << PasswordUtils::greenColor;
}

void TestPasswordFormDialog::strengthFollowsThePassword()
{
    QFETCH(QString, password);
    QFETCH(double, strength);
    QFETCH(QString, label);
    QFETCH(QColor, color);
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    // Starting from another value makes each row's result come from a change of password. This
    // matters most for the empty row, which would otherwise match an untouched form.
    form->setPassword("Xx1!xxxxxxxxxxxx"); // start from something else
    form->setPassword(password);
    // Both sides get 1.0 added because qFuzzyCompare cannot match a value against 0.0, which the
    // empty row expects.
    QVERIFY(qFuzzyCompare(form->strength() + 1.0, strength + 1.0));
    QCOMPARE(form->strengthLabel(), label);
    QCOMPARE(form->strengthColor(), color);
    form->cancel();
    QCoro::waitFor(showing);
}

void TestPasswordFormDialog::doubleSaveSavesOnce()
{
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    form->setSite("s");
    form->setUsername("u");
    form->setPassword("p");
    // save is called twice with no wait in between, so the second call arrives while the first
    // save is still running. Only one row may be stored.
    form->save();
    form->save();
    QCoro::waitFor(showing);
    // The database thread runs its work in order: a second save, had it
    // started, would have been stored before this.
    QCoro::waitFor(db().runOnDatabaseThread([] {}));
    QCOMPARE(storedRows(), 1);
    // The home list also shows a single entry, not a duplicate.
    QCOMPARE(f.home->totalCount(), 1);
}

void TestPasswordFormDialog::savingLocksTheForm()
{
    const VaultKey key = randomVaultKey();
    // One category makes index 1 a real item, so the unchanged index at the categoryIndex check
    // shows a refused pick, not an index out of range.
    addCategory(key, "C");
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    form->setSite("s");
    form->setUsername("u");
    form->setPassword("p");
    // The write waits behind the gate, so the form is seen while it saves.
    QSemaphore gate;
    // The semaphore starts with no permits, so this job blocks the database thread until the gate
    // is released, and the save queued behind it cannot finish.
    auto held = db().runOnDatabaseThread([&gate] { gate.acquire(); });
    form->save();
    // The 20 ms wait lets the event loop start the save before the form is checked.
    QTest::qWait(20);
    QCOMPARE(f.nav.topDialog<PasswordFormDialog>(), form);
    QVERIFY(form->isSaving());
    // While saving, generate, show-password and category picks are all ignored: the password stays
    // "p", stays hidden, and the category stays 0.
    form->_generateAndSetPassword();
    form->togglePasswordVisible();
    form->selectCategoryAt(1);
    QCOMPARE(form->password(), "p");
    QVERIFY(!form->isPasswordVisible());
    QCOMPARE(form->categoryIndex(), 0);
    gate.release();
    // The blocking job is waited for before the dialog task, so the save can run and close the
    // form.
    QCoro::waitFor(held);
    QCoro::waitFor(showing);
    QVERIFY(f.nav.dialogs().isEmpty());
    QCOMPARE(storedRows(), 1);
}

void TestPasswordFormDialog::failedSaveKeepsEverything()
{
    const VaultKey key = randomVaultKey();
    addCategory(key, "C");
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());
    RawDatabase raw;
    // The trigger makes every insert into passwords fail with this message, so the save fails
    // inside the database.
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON passwords BEGIN SELECT RAISE(ABORT, 'disk is full'); END");

    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    form->setSite("site");
    form->setUrl("https://u");
    form->setUsername("user");
    form->setPassword("pass");
    form->setNotes("line 1\nline 2");
    form->selectCategoryAt(1);
    run(form->_saveForm());

    QCOMPARE(f.nav.topDialog<PasswordFormDialog>(), form);
    QVERIFY(!form->isSaving());
    QCOMPARE(f.bar().last().kind, MessageBar::Error);
    // Only the start is compared, so the message may carry more text after the localized error.
    QVERIFY2(f.bar().last().text.startsWith(texts()->saveError("Exception: disk is full")),
             qPrintable(f.bar().last().text));
    // Every field, including the multi-line notes and the chosen category, survives the failure,
    // so the user can try again.
    QCOMPARE(form->site(), "site");
    QCOMPARE(form->url(), "https://u");
    QCOMPARE(form->username(), "user");
    QCOMPARE(form->password(), "pass");
    QCOMPARE(form->notes(), "line 1\nline 2");
    QCOMPARE(form->categoryIndex(), 1);
    QCOMPARE(storedRows(), 0);

    raw.exec("DROP TRIGGER refuse");
    // After the trigger is dropped, the same open form saves on its second try, with the notes
    // line break intact.
    run(form->_saveForm());
    QCoro::waitFor(showing);
    QCOMPARE(storedRows(), 1);
    QCOMPARE(f.home->allEntries().first().value("notes").toString(), "line 1\nline 2");
}

void TestPasswordFormDialog::cancelSavesNothing()
{
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    form->setSite("s");
    form->setUsername("u");
    form->setPassword("p");
    form->cancel();
    QCoro::waitFor(showing);
    QCoro::waitFor(db().runOnDatabaseThread([] {})); // any write sent before is done
    QCOMPARE(storedRows(), 0);
    // Cancel adds no message at all.
    QVERIFY(f.bar().history().isEmpty());
}

void TestPasswordFormDialog::lateFailureAfterALockShowsNothing()
{
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    RawDatabase raw;
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON passwords BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    auto showing = f.home->_showAddPasswordDialog();
    // A QPointer becomes null when the dialog is deleted. This lets the test check that the dialog
    // is gone without touching a deleted object.
    QPointer<PasswordFormDialog> form = f.nav.topDialog<PasswordFormDialog>();
    form->setSite("s");
    form->setUsername("u");
    form->setPassword("p");
    // The failing write waits behind the gate until the lock has happened.
    QSemaphore gate;
    auto held = db().runOnDatabaseThread([&gate] { gate.acquire(); });
    // The save starts while the gate holds the database thread, so its insert, which the trigger
    // will refuse, is still pending.
    auto saving = form->_saveForm();
    QVERIFY(form->isSaving());
    // Locked while the write is on its way: every screen and dialog goes.
    f.nav.clearAndShow(std::make_unique<MyHomePage>(f.key));
    gate.release();
    QCoro::waitFor(held);
    QCoro::waitFor(saving);
    QCoro::waitFor(showing);
    // QTRY_VERIFY polls while events run, because the dialog may be deleted later, not at once.
    QTRY_VERIFY(!form);
    // The save has ended (awaited above) without a word.
    QVERIFY2(f.bar().history().isEmpty(), qPrintable(f.bar().last().text));
    QCOMPARE(storedRows(), 0);
    raw.exec("DROP TRIGGER refuse");
}

// QTEST_MAIN makes main() run every private slot as a test. The class is declared in this .cpp, so
// the moc output is included here.
QTEST_MAIN(TestPasswordFormDialog)
#include "tst_password_form_dialog.moc"

void TestPasswordFormDialog::oneTimeCodeSecret_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("notes");

    QTest::newRow("none") << "" << true << "hi";
    // A bare Base32 key is saved as a full otpauth line built from site and user name, added after
    // the existing notes.
    QTest::newRow("Base32 key") << "JBFHX9CSUMMI2IFV" << true << "hi\n" + mailKeyLine;
    // Spaces and lower case in the key are normalized, giving the same line as the plain key.
    QTest::newRow("Base32 in lower-case groups") << " jbsw y3dp ehpk 3pxp " << true << "hi\n" + mailKeyLine;
    // A URI is stored as given, with its own label and settings kept.
    QTest::newRow("URI kept as given") << "otpauth://totp/Other:x?secret=MZXW6YTB&digits=8" << true
                                       << "hi\notpauth://totp/Other:x?secret=MZXW6YTB&digits=8";
    // Refused rows: a character outside the Base32 alphabet, a URI asking for 4 digits, and a
    // counter-based URI.
    QTest::newRow("letter outside Base32") << "JBSWY3DPEHPK3PX1" << false << "";
    QTest::newRow("URI with 4 digits") << "otpauth://totp/Other:x?secret=MZXW6YTB&digits=4" << false << "";
    QTest::newRow("counter-based URI") << "otpauth://hotp/Other:x?secret=MZXW6YTB&counter=1" << false << "";
}

void TestPasswordFormDialog::oneTimeCodeSecret()
{
    QFETCH(QString, secret);
    QFETCH(bool, saved);
    QFETCH(QString, notes);
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    QVERIFY(form);
    form->setSite("Mail");
    form->setUsername("ann");
    form->setPassword("pw");
    form->setNotes("hi");
    // The key is set after the notes, yet it is stored as its own line after them.
    form->setOneTimeCodeSecret(secret);
    run(form->_saveForm());

    if (!saved) {
        // Refused with the message; nothing stored, everything still there.
        QCOMPARE(f.nav.topDialog<PasswordFormDialog>(), form);
        QCOMPARE(f.bar().last().text, texts()->oneTimeCodeInvalidSecret());
        QCOMPARE(storedRows(), 0);
        // A refused key stays in its field exactly as typed.
        QCOMPARE(form->oneTimeCodeSecret(), secret);
        QVERIFY(!form->isSaving());
        form->cancel();
    } else {
        QVERIFY(f.nav.dialogs().isEmpty());
        const PasswordRecord stored = storedEntry(f.key, f.home->allEntries().first().value("id").toLongLong());
        QCOMPARE(stored.value("notes").toString(), notes);
    }
    QCoro::waitFor(showing);
}

void TestPasswordFormDialog::editingTheKeyEditsItsNotesLine_data()
{
    QTest::addColumn<QString>("newSecret"); // "-": left as it was
    QTest::addColumn<QString>("notes");

    QTest::newRow("untouched") << "-" << "first\n" + mailKeyLine + "\nlast";
    // Only the secret changes. The line keeps its label, issuer and place between "first" and
    // "last".
    QTest::newRow("replaced in place") << "MZXW6YTB"
                                       << "first\notpauth://totp/Mail:ann?secret=MZXW6YTB&issuer=Mail\nlast";
    // An empty key removes the whole line, not just its secret.
    QTest::newRow("removed") << "" << "first\nlast";
}

void TestPasswordFormDialog::editingTheKeyEditsItsNotesLine()
{
    QFETCH(QString, newSecret);
    QFETCH(QString, notes);
    const VaultKey key = randomVaultKey();
    // The key line sits between two other lines, so a replacement must happen in place.
    const qint64 id = addEntry(key, {"Mail", "ann", "pw", "first\n" + mailKeyLine + "\nlast", {}, {}});
    HomeFixture f(key);
    QVERIFY(f.waitLoaded());

    auto editing = f.home->_showEditPasswordDialog(f.home->allEntries().first());
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    QVERIFY(form);
    // The notes field shows the other lines; the key has its own field.
    QCOMPARE(form->notes(), "first\nlast");
    QCOMPARE(form->oneTimeCodeSecret(), mailKeyLine);
    if (newSecret != u"-")
        form->setOneTimeCodeSecret(newSecret);
    run(form->_saveForm());
    QCoro::waitFor(editing);
    QCOMPARE(storedEntry(key, id).value("notes").toString(), notes);
}

void TestPasswordFormDialog::qrCodeFromImage_data()
{
    QTest::addColumn<QString>("image"); // qr:<text>, blank, text, cancel
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("notFound");

    // The label and issuer are percent-encoded. The secret must come back exactly as encoded,
    // unchanged.
    const QString uri = QStringLiteral("otpauth://totp/ACME%20Co:ann%40example.org?secret=HXDMVJECJJWSRB3HWIZR4IFUGFTMXBOZ&issuer=ACME%20Co");
    QTest::newRow("set-up QR code") << "qr:" + uri << uri << false;
    QTest::newRow("QR code of a bare key") << "qr:JBFHX9CSUMMI2IFV" << "JBFHX9CSUMMI2IFV" << false;
    // A QR code that holds no key counts as not found, like a picture with no code, and the field
    // keeps "before".
    QTest::newRow("QR code of something else") << "qr:https://example.org/" << "before" << true;
    QTest::newRow("image without a QR code") << "blank" << "before" << true;
    // A text file named .png checks that a file the image reader cannot open is reported like a
    // missing code.
    QTest::newRow("not an image") << "text" << "before" << true;
    // Cancelling the file dialog leaves the field as it was and shows no message.
    QTest::newRow("cancelled") << "cancel" << "before" << false;
}

void TestPasswordFormDialog::qrCodeFromImage()
{
    QFETCH(QString, image);
    QFETCH(QString, secret);
    QFETCH(bool, notFound);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("shot.png");
    if (image.startsWith(u"qr:")) {
        // mid(3) drops the "qr:" prefix, so only the text itself is encoded.
        QVERIFY(writeQrImage(path, image.mid(3)));
    } else if (image == u"blank") {
        QImage white(200, 200, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(white.save(path));
    } else if (image == u"text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture\n");
    }
    FileDialogRequest asked;
    // The responder stands in for the real file dialog. It records what was asked and answers with
    // the file, or with nothing to act as cancel.
    FileDialogs::setResponderForTests([&](const FileDialogRequest &request) -> std::optional<QString> {
        asked = request;
        if (image == u"cancel")
            return std::nullopt;
        return path;
    });

    HomeFixture f;
    QVERIFY(f.waitLoaded());
    auto showing = f.home->_showAddPasswordDialog();
    auto *form = f.nav.topDialog<PasswordFormDialog>();
    QVERIFY(form);
    form->setSite("Mail");
    form->setUsername("ann");
    form->setOneTimeCodeSecret("before");
    // Messages are counted first, so the success and cancel rows can show that none was added.
    const int barsBefore = int(f.bar().history().size());
    run(form->_readQrCode());
    // Resetting the responder keeps later tests from reaching this one's lambda and its captured
    // locals.
    FileDialogs::setResponderForTests({});

    QCOMPARE(asked.mode, FileDialogRequest::Mode::Open);
    // The dialog opens a file and offers PNG images.
    QVERIFY(asked.nameFilter.contains("*.png"));
    QCOMPARE(form->oneTimeCodeSecret(), secret);
    // The reading flag is cleared on every outcome, found, not found or cancelled.
    QVERIFY(!form->isReadingQrCode());
    if (notFound) {
        QCOMPARE(f.bar().last().text, texts()->oneTimeCodeQrNotFound());
        QCOMPARE(f.bar().last().kind, MessageBar::Error);
    } else {
        QCOMPARE(int(f.bar().history().size()), barsBefore);
    }
    form->cancel();
    QCoro::waitFor(showing);
}
