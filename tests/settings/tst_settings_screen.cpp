// The settings screen through a Navigator: the real settings file, the real
// vault database, the real gnome-keyring of the test's session, and a
// python3-dbusmock fprintd on a private bus standing in for the system bus.
// Dialogs are answered through their C++ objects, as the views would.

#include "access/access_test_support.h"
#include "access/fprintd_mock_bus.h"
#include "storage/database_test_support.h"

#include "access/login_screen.h"
#include "app/auto_lock_service.h"
#include "app/file_dialogs.h"
#include "app/first_screen.h"
#include "app/my_app.h"
#include "app/welcome_screen.h"
#include "l10n/app_localizations.h"
#include "settings/auto_lock_dialog.h"
#include "settings/biometric_password_dialog.h"
#include "settings/close_vault_dialog.h"
#include "settings/export_password_dialog.h"
#include "settings/export_warning_dialog.h"
#include "settings/manage_categories_screen.h"
#include "settings/settings_screen.h"
#include "transfer/import_screen.h"
#include "vault/home_page.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace AccessTest;

namespace {

const QString rightPassword = QStringLiteral("correct horse 🐎 battery");

AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// A vault on this machine: the home screen with the settings above it.
struct SettingsFixture
{
    // Pushes the home page first so the settings screen sits above it on one navigator, giving a
    // stack of two that later checks count on (three once a row opens a screen); the auto-lock
    // service is attached and told the vault is open before the settings screen is pushed, so the
    // lock and close tests start with it armed.
    explicit SettingsFixture(const VaultKey &key)
    {
        home = nav.push(std::make_unique<MyHomePage>(key));
        attachAutoLock(&nav);
        AutoLockService::instance().vaultOpened();
        settings = nav.push(std::make_unique<SettingsScreen>(key));
    }
    // True once the sync token has finished loading and the version text has left its loading
    // placeholder, polled for up to 10 s; false on timeout, which is why every caller wraps it in
    // QVERIFY.
    bool waitLoaded()
    {
        return QTest::qWaitFor([this] { return !settings->isTokenLoading()
                                               && settings->versionText() != AppLocalizations::of()->settingsVersionLoading(); },
                               10'000);
    }
    // Polls the navigator for a top dialog of type D for up to 10 s and returns it, or null if
    // none appeared; the wait's own result is dropped because the null pointer already carries the
    // outcome, and callers QVERIFY it.
    template<typename D>
    D *waitDialog()
    {
        D *found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = nav.topDialog<D>()) != nullptr; }, 10'000);
        return found;
    }
    // The navigator's message bar; tests read its last entry for the text and kind of a report,
    // and its history to prove nothing was reported.
    const MessageBar &bar() const { return *nav.messageBar(); }

    Navigator nav;
    // QPointer rather than a raw pointer: it turns null when the navigator destroys the screen,
    // which the lock test relies on to see both screens gone.
    QPointer<MyHomePage> home;
    QPointer<SettingsScreen> settings;
};

} // namespace

class TestSettingsScreen : public QObject
{
    Q_OBJECT

private:
    // The private bus is started once for the run; fprintd itself is started only by the tests
    // that want a reader and stopped in cleanup, so every other test sees none.
    FprintdMockBus m_fprintd;
    // Derived once in initTestCase and written back by init before each test, so every test opens
    // the vault with the same key.
    Vault m_vault;

private slots:
    void initTestCase()
    {
        // The stored-password checks go through the session's keyring, so the test refuses to run
        // without a session bus.
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "needs the keyring session");
        QVERIFY2(m_fprintd.startBus(), qPrintable(m_fprintd.error()));
        m_vault = Vault::derive(rightPassword);
    }

    // Each test starts from an empty settings file, no password in the keyring and a deleted
    // database, then the vault is written back so the key still opens it.
    void init()
    {
        clearSettings();
        removeStoredPassword();
        await(db().closeAndDeleteDatabase());
        m_vault.store();
        // The auto-lock service is a singleton, so its timer and armed state would otherwise carry
        // over from the previous test.
        AutoLockService::instance().resetForTests();
    }

    void cleanup()
    {
        m_fprintd.stopFprintd();
        // An empty responder drops whatever answer a test gave the save dialog, so it cannot leak
        // into the next test.
        FileDialogs::setResponderForTests({});
    }

    void loadsOnOpening_data();
    void loadsOnOpening();
    void autoLockChoice_data();
    void autoLockChoice();
    void lockRowShowsTheUnlockScreenAlone();
    void closeAndResetWipesEverything();
    void closeAndResetCancelledTouchesNothing_data();
    void closeAndResetCancelledTouchesNothing();
    void closeAndResetFailureIsReported();
    void categoriesRowOpensTheCategoryScreen();
    void importRowOpensTheImportScreen();

    void biometricRowFollowsSupport();
    void switchOnVerifiesThePassword();
    void switchOnStopsWhenTheFingerFails();
    void switchOnCancelledStoresNothing();
    void switchOffForgetsThePassword();

    void exportWithTheMasterPassword();
    void exportRefusals_data();
    void exportRefusals();
    void exportFailureIsReported();
};

void TestSettingsScreen::loadsOnOpening_data()
{
    QTest::addColumn<std::optional<int>>("minutes");
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<QString>("autoLockSubtitle");
    QTest::addColumn<QString>("tokenSubtitle");
    // Nothing stored falls back to 5 minutes; 0 minutes means never, and the subtitle then shows
    // the plain auto-lock title instead of a duration.
    QTest::newRow("nothing stored") << std::optional<int>() << false << QStringLiteral("After 5 minutes ⏱️")
                                    << texts()->settingsSyncTokenSubtitleNotConfigured();
    QTest::newRow("1 minute, token") << std::optional<int>(1) << true << QStringLiteral("After 1 minute ⏱️")
                                     << QStringLiteral("Token saved ✅ · syncs with " QUARNEL_SYNC_BASE_URL);
    QTest::newRow("never") << std::optional<int>(0) << false << texts()->settingsAutoLock()
                           << texts()->settingsSyncTokenSubtitleNotConfigured();
}

void TestSettingsScreen::loadsOnOpening()
{
    QFETCH(std::optional<int>, minutes);
    QFETCH(bool, withToken);
    QFETCH(QString, autoLockSubtitle);
    QFETCH(QString, tokenSubtitle);
    // Written only when the row gives a value, so the "nothing stored" row leaves the key absent
    // rather than storing a default.
    if (minutes)
        await(SettingsStore::instance().setInt(key(SettingsKeys::autoLockMinutes), *minutes));
    if (withToken)
        setString(SettingsKeys::apiToken, CryptoService::encryptNow(QStringLiteral("tok-123"), m_vault.key));

    {
        // Built but never pushed: before it is shown nothing is loaded and the placeholders and
        // the 5-minute default show. The block destroys it before the fixture opens.
        const SettingsScreen notYetShown(m_vault.key);
        QCOMPARE(notYetShown.syncTokenSubtitle(), QStringLiteral("Loading..."));
        QCOMPARE(notYetShown.versionText(), QStringLiteral("Loading version..."));
        QCOMPARE(notYetShown.autoLockSubtitle(), QStringLiteral("After 5 minutes ⏱️"));
    }
    SettingsFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    QCOMPARE(f.settings->autoLockSubtitle(), autoLockSubtitle);
    QCOMPARE(f.settings->syncTokenSubtitle(), tokenSubtitle);
    QCOMPARE(f.settings->apiToken(), withToken ? std::optional<QString>(QStringLiteral("tok-123")) : std::nullopt);
    // The expected build number is "1", next to the version the build defines.
    QCOMPARE(f.settings->versionText(),
             QStringLiteral("Version %1 (Build %2)").arg(QStringLiteral(QUARNEL_VERSION), QStringLiteral("1")));
    QVERIFY(f.settings->isSyncTokenAvailable());
    QVERIFY(f.settings->isImportAvailable());
}

void TestSettingsScreen::autoLockChoice_data()
{
    QTest::addColumn<QVariant>("chosen");
    QTest::addColumn<std::optional<int>>("stored");
    // For the "10 minutes" row, pendingIntervalMs is expected to be 10 × 60'000 = 600'000; -1
    // means no timer.
    QTest::addColumn<int>("pendingMinutes"); // -1: none pending
    QTest::newRow("never") << QVariant(0) << std::optional<int>(0) << -1;
    QTest::newRow("10 minutes") << QVariant(10) << std::optional<int>(10) << 10;
    // -2 is not a stored value but a marker for the dismissal case, checked separately below.
    QTest::newRow("dismissed") << QVariant() << std::optional<int>() << -2; // untouched
}

void TestSettingsScreen::autoLockChoice()
{
    QFETCH(QVariant, chosen);
    QFETCH(std::optional<int>, stored);
    QFETCH(int, pendingMinutes);
    AutoLockService &autoLock = AutoLockService::instance();
    // One minute lasts 60'000 ms, so pending intervals are real minutes and the expected value is
    // simply minutes × 60'000.
    autoLock.setMillisecondsPerMinute(60'000);
    SettingsFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    autoLock.stopTimer(); // a reset would start it again; a dismissal must not
    // The flow is kept unawaited so the dialog can be answered first; waiting on it before
    // answering would block.
    auto showing = f.settings->_showAutoLockDialog();
    AutoLockDialog *dialog = f.waitDialog<AutoLockDialog>();
    QVERIFY(dialog);
    QStringList choices;
    // Each choice is flattened to "text=minutes" so labels and values are compared in one list, in
    // order.
    for (const QVariant &choice : dialog->choices())
        choices << choice.toMap().value(QStringLiteral("text")).toString()
                       + QLatin1Char('=') + choice.toMap().value(QStringLiteral("minutes")).toString();
    QCOMPARE(choices, (QStringList{QStringLiteral("Never=0"), QStringLiteral("1 Minute=1"),
                                   QStringLiteral("3 Minute=3"), QStringLiteral("5 Minute=5"),
                                   QStringLiteral("10 Minute=10")}));
    // An invalid QVariant stands for dismissing the dialog without a choice.
    if (chosen.isValid())
        dialog->choose(chosen.toInt());
    else
        dialog->dismiss();
    QCoro::waitFor(std::move(showing));

    // The key appears on disk only when a choice was made; a dismissal writes nothing.
    QCOMPARE(settingsOnDisk().contains(QStringLiteral("auto_lock_minutes")), stored.has_value());
    if (stored) {
        QCOMPARE(settingsOnDisk().value(QStringLiteral("auto_lock_minutes")).toInt(), *stored);
        QCOMPARE(f.settings->autoLockMinutes(), *stored);
    }
    // Dismissed: no timer is pending, because the timer was stopped above and nothing restarted
    // it, and the subtitle keeps the 5-minute default.
    if (pendingMinutes == -2) {
        QVERIFY(!autoLock.isTimerPending());
        QCOMPARE(f.settings->autoLockSubtitle(), QStringLiteral("After 5 minutes ⏱️"));
    } else {
        // "never" expects -1 (no pending timer); "10 minutes" expects 600'000.
        QCOMPARE(autoLock.pendingIntervalMs(), pendingMinutes < 0 ? -1 : pendingMinutes * 60'000);
    }
    // Comparing the optional with 0 is true only when a value is stored and it is 0, so the
    // dismissal row skips this.
    if (stored == 0)
        QCOMPARE(f.settings->autoLockSubtitle(), texts()->settingsAutoLock());
}

void TestSettingsScreen::lockRowShowsTheUnlockScreenAlone()
{
    SettingsFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    // Watched before lockApp so the single vaultClosed emission is caught.
    QSignalSpy closed(&AutoLockService::instance(), &AutoLockService::vaultClosed);
    f.settings->lockApp();
    // The whole stack is replaced by the unlock screen alone; nothing below it leads back to the
    // vault.
    QCOMPARE(f.nav.screens().size(), 1);
    QVERIFY(f.nav.top<LoginScreen>());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!AutoLockService::instance().isArmed());
    // Polled because the screens may be destroyed after lockApp returns rather than inside it.
    QTRY_VERIFY(!f.settings && !f.home); // the key went with them
    // A click on the unlock screen starts no lock.
    AutoLockService::instance().resetTimer();
    QVERIFY(!AutoLockService::instance().isTimerPending());
}

void TestSettingsScreen::closeAndResetWipesEverything()
{
    // Seeds everything a close-and-reset must remove: a category in the database, the keyring
    // password, the biometric flag and an auto-lock choice.
    await(db().addCategory(QStringLiteral("Work"), m_vault.key));
    storePassword(rightPassword);
    setBool(SettingsKeys::isBiometricEnabled, true);
    await(SettingsStore::instance().setInt(key(SettingsKeys::autoLockMinutes), 3));
    QVERIFY(QFile::exists(DatabaseHelper::databasePath()));

    SettingsFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    auto showing = f.settings->_showCloseVaultConfirmationDialog();
    CloseVaultDialog *dialog = f.waitDialog<CloseVaultDialog>();
    QVERIFY(dialog);
    dialog->confirm();
    QCoro::waitFor(std::move(showing));

    QCOMPARE(f.nav.screens().size(), 1);
    QVERIFY(f.nav.top<WelcomeScreen>());
    QVERIFY(f.nav.dialogs().isEmpty());
    QVERIFY(!AutoLockService::instance().isArmed());
    // The settings file must be emptied entirely, not just the keys seeded above.
    QCOMPARE(settingsOnDisk(), QJsonObject());
    // The database file and every side file SQLite may leave next to it must be gone.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QVERIFY2(!QFile::exists(DatabaseHelper::databasePath() + QLatin1String(suffix)), suffix);
    QCOMPARE(storedPassword(), std::nullopt);
    // A successful reset reports nothing on the bar.
    QVERIFY(f.bar().history().isEmpty());

    // The next start finds no vault.
    SettingsStore::resetInstanceForTests();
    // The store singleton was reset above, so this reads the setup flag from disk; an absent flag
    // counts as not set up, and the new app must start on the welcome screen.
    const bool setUp =
        SettingsStore::instance().getBool(key(SettingsKeys::isSetupComplete)).value_or(false);
    MyApp next(setUp);
    next.start();
    QVERIFY(next.navigator()->top<WelcomeScreen>());
}

void TestSettingsScreen::closeAndResetCancelledTouchesNothing_data()
{
    QTest::addColumn<bool>("pressOutside");
    QTest::newRow("cancel") << false;
    QTest::newRow("press outside") << true;
}

void TestSettingsScreen::closeAndResetCancelledTouchesNothing()
{
    QFETCH(bool, pressOutside);
    await(db().addCategory(QStringLiteral("Work"), m_vault.key));
    storePassword(rightPassword);
    // Snapshots of the settings file and every database row, compared after the dialog is refused.
    const QJsonObject before = settingsOnDisk();
    const QList<QVariantMap> rows = RawDatabase().dump();

    SettingsFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    auto showing = f.settings->_showCloseVaultConfirmationDialog();
    CloseVaultDialog *dialog = f.waitDialog<CloseVaultDialog>();
    QVERIFY(dialog);
    // dismiss() stands for a press outside the dialog, cancel() for its cancel button; both must
    // leave everything untouched.
    if (pressOutside)
        dialog->dismiss();
    else
        dialog->cancel();
    QCoro::waitFor(std::move(showing));

    QCOMPARE(f.nav.top<SettingsScreen>(), f.settings.data());
    QCOMPARE(settingsOnDisk(), before);
    QCOMPARE(RawDatabase().dump(), rows);
    QCOMPARE(storedPassword(), std::optional<QString>(rightPassword));
    // The auto-lock stays armed, since the vault is still open.
    QVERIFY(AutoLockService::instance().isArmed());
}

// The settings file cannot be rewritten (a folder stands in its place): the
// red bar with the error, and the screen stays.
void TestSettingsScreen::closeAndResetFailureIsReported()
{
    SettingsFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    const QString path = SettingsStore::instance().filePath();
    QVERIFY(QFile::remove(path));
    // A directory at the settings path makes rewriting the file fail during the reset.
    QVERIFY(QDir().mkdir(path));
    auto showing = f.settings->_showCloseVaultConfirmationDialog();
    CloseVaultDialog *dialog = f.waitDialog<CloseVaultDialog>();
    QVERIFY(dialog);
    dialog->confirm();
    QCoro::waitFor(std::move(showing));
    // Removed right after the flow, so later tests find the path free for the settings file.
    QVERIFY(QDir().rmdir(path));

    QCOMPARE(f.nav.top<SettingsScreen>(), f.settings.data());
    QCOMPARE(f.bar().last().kind, MessageBar::Error);
    // Only the prefix is fixed; the rest of the message comes from the file error.
    QVERIFY2(f.bar().last().text.startsWith(QStringLiteral("Error closing vault: ❌ Exception: ")),
             qPrintable(f.bar().last().text));
}

void TestSettingsScreen::categoriesRowOpensTheCategoryScreen()
{
    SettingsFixture f(m_vault.key);
    f.settings->openManageCategories();
    auto *categories = f.nav.top<ManageCategoriesScreen>();
    QVERIFY(categories);
    // Home, settings and the category screen: the row pushes onto the stack instead of replacing
    // it.
    QCOMPARE(f.nav.screens().size(), 3);
}

void TestSettingsScreen::importRowOpensTheImportScreen()
{
    SettingsFixture f(m_vault.key);
    f.settings->openImport();
    QVERIFY(f.nav.top<ImportScreen>());
    QCOMPARE(f.nav.screens().size(), 3);
}

void TestSettingsScreen::biometricRowFollowsSupport()
{
    {
        // No fprintd on the bus. Watched from before it is shown: the check
        // may answer while it is being shown.
        Navigator nav;
        auto screen = std::make_unique<SettingsScreen>(m_vault.key);
        QSignalSpy checked(screen.get(), &SettingsScreen::biometricChanged);
        SettingsScreen *settings = nav.push(std::move(screen));
        QTRY_VERIFY_WITH_TIMEOUT(!checked.isEmpty(), 10'000); // the check has answered
        QVERIFY(!settings->isBiometricSupported());
    }
    // A reader is now on the bus, so the second screen must report support, with the stored
    // biometric flag on.
    QVERIFY2(m_fprintd.startFprintd({}), qPrintable(m_fprintd.error()));
    setBool(SettingsKeys::isBiometricEnabled, true);
    SettingsFixture f(m_vault.key);
    QSignalSpy changed(f.settings.data(), &SettingsScreen::biometricChanged);
    QTRY_VERIFY(f.settings->isBiometricSupported());
    QVERIFY(f.settings->isBiometricEnabled());
    // Support and the enabled flag arrive in one biometricChanged emission, not two.
    QCOMPARE(changed.count(), 1); // both set together, once
}

void TestSettingsScreen::switchOnVerifiesThePassword()
{
    QVERIFY2(m_fprintd.startFprintd({}), qPrintable(m_fprintd.error()));
    SettingsFixture f(m_vault.key);
    QTRY_VERIFY(f.settings->isBiometricSupported());
    auto switching = f.settings->_handleBiometricSwitch(true);
    BiometricPasswordDialog *dialog = f.waitDialog<BiometricPasswordDialog>();
    QVERIFY(dialog);

    struct Attempt { QString typed; QString bar; };
    // Two refusals: an empty password, rejected before any derivation starts, and the right
    // password with only its last letter's case changed, which must still be rejected.
    const QList<Attempt> wrong{
        {QString(), QStringLiteral("Error: ❌ Exception: Password cannot be empty. ❌")},
        {QStringLiteral("correct horse 🐎 batterY"),
         QStringLiteral("Error: ❌ Exception: The master password is incorrect. ❌")}};
    for (const Attempt &attempt : wrong) {
        dialog->setPassword(attempt.typed);
        dialog->enable();
        // A non-empty password starts verification at once; an empty one is refused without it.
        QVERIFY(dialog->isVerifying() || attempt.typed.isEmpty());
        // A derivation on a busy machine can take longer than the default wait.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVerifying(), 60000);
        QCOMPARE(f.bar().last().text, attempt.bar);
        QCOMPARE(f.bar().last().kind, MessageBar::Error);
        // After each refusal the dialog stays open with the typed text kept, and nothing is stored
        // or enabled.
        QCOMPARE(f.nav.topDialog<BiometricPasswordDialog>(), dialog);
        QCOMPARE(dialog->password(), attempt.typed);
        QCOMPARE(storedPassword(), std::nullopt);
        QVERIFY(!f.settings->isBiometricEnabled());
    }

    dialog->setPassword(rightPassword);
    dialog->enable();
    // The right password completes the flow started above, closing the dialog.
    QCoro::waitFor(std::move(switching));
    QVERIFY(f.nav.dialogs().isEmpty());
    QVERIFY(f.settings->isBiometricEnabled());
    QCOMPARE(storedPassword(), std::optional<QString>(rightPassword));
    QCOMPARE(settingsOnDisk().value(QStringLiteral("is_biometric_enabled")).toBool(), true);
    QCOMPARE(f.bar().last().text, QStringLiteral("Biometric unlock enabled! ✅"));
    QCOMPARE(f.bar().last().kind, MessageBar::Success);
    // The finger was checked with fprintd as part of switching on.
    QVERIFY(m_fprintd.calls().contains(QStringLiteral("VerifyStart")));
}

void TestSettingsScreen::switchOnStopsWhenTheFingerFails()
{
    // The mock answers verification with "verify-no-match".
    QVERIFY2(m_fprintd.startFprintd(QJsonObject{{"statuses", QJsonArray{QJsonArray{"verify-no-match", true}}}}),
             qPrintable(m_fprintd.error()));
    SettingsFixture f(m_vault.key);
    QTRY_VERIFY(f.settings->isBiometricSupported());
    // Awaited without answering any dialog: the failed finger ends the flow before a password is
    // asked, with no message shown.
    QCoro::waitFor(f.settings->_handleBiometricSwitch(true));
    QVERIFY(f.nav.dialogs().isEmpty());
    QVERIFY(!f.settings->isBiometricEnabled());
    QVERIFY(f.bar().history().isEmpty());
    QCOMPARE(storedPassword(), std::nullopt);
}

void TestSettingsScreen::switchOnCancelledStoresNothing()
{
    QVERIFY2(m_fprintd.startFprintd({}), qPrintable(m_fprintd.error()));
    SettingsFixture f(m_vault.key);
    QTRY_VERIFY(f.settings->isBiometricSupported());
    auto switching = f.settings->_handleBiometricSwitch(true);
    BiometricPasswordDialog *dialog = f.waitDialog<BiometricPasswordDialog>();
    QVERIFY(dialog);
    dialog->setPassword(rightPassword);
    // The password was typed but the dialog cancelled, so nothing may reach the keyring or the
    // settings file.
    dialog->cancel();
    QCoro::waitFor(std::move(switching));
    QVERIFY(!f.settings->isBiometricEnabled());
    QCOMPARE(storedPassword(), std::nullopt);
    QVERIFY(!settingsOnDisk().value(QStringLiteral("is_biometric_enabled")).toBool());
}

void TestSettingsScreen::switchOffForgetsThePassword()
{
    QVERIFY2(m_fprintd.startFprintd({}), qPrintable(m_fprintd.error()));
    storePassword(rightPassword);
    setBool(SettingsKeys::isBiometricEnabled, true);
    SettingsFixture f(m_vault.key);
    QTRY_VERIFY(f.settings->isBiometricEnabled());
    // Switching off needs no finger, as the missing VerifyStart call below proves, and forgets the
    // stored password.
    QCoro::waitFor(f.settings->_handleBiometricSwitch(false));
    QVERIFY(!f.settings->isBiometricEnabled());
    QCOMPARE(storedPassword(), std::nullopt);
    QCOMPARE(settingsOnDisk().value(QStringLiteral("is_biometric_enabled")).toBool(), false);
    QCOMPARE(f.bar().last().text, texts()->biometricsDisabledMessage());
    QVERIFY(!m_fprintd.calls().contains(QStringLiteral("VerifyStart")));
}

// No reader: the password dialog, the warning, then the file.
void TestSettingsScreen::exportWithTheMasterPassword()
{
    // The password holds a comma so the CSV must quote it; the empty URL, notes and category come
    // out as empty fields.
    await(db().addPassword({{QStringLiteral("site"), QStringLiteral("example")},
                            {QStringLiteral("username"), QStringLiteral("me")},
                            {QStringLiteral("password"), QStringLiteral("p,w")},
                            {QStringLiteral("notes"), QString()}},
                           m_vault.key));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // The save dialog is answered with a path in the temporary directory, so no real dialog opens.
    FileDialogs::setResponderForTests([path](const FileDialogRequest &) { return std::optional<QString>(path); });

    SettingsFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    // isExporting must change exactly twice: on when the export starts, off when it ends.
    QSignalSpy exporting(f.settings.data(), &SettingsScreen::isExportingChanged);
    auto flow = f.settings->_startExportProcess();
    ExportPasswordDialog *password = f.waitDialog<ExportPasswordDialog>();
    QVERIFY(password);
    password->setPassword(rightPassword);
    password->confirm();
    ExportWarningDialog *warning = f.waitDialog<ExportWarningDialog>();
    QVERIFY(warning);
    // Export has not started while the warning is shown; it begins only once the warning is
    // confirmed.
    QVERIFY(!f.settings->isExporting());
    warning->confirm();
    QCoro::waitFor(std::move(flow));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Rows end in CRLF, and "p,w" is quoted because of its comma.
    QCOMPARE(file.readAll(), QByteArray("site,url,username,password,notes,category\r\nexample,,me,\"p,w\",,"));
    QCOMPARE(f.bar().last().text, QStringLiteral("Vault exported successfully. ✅"));
    QCOMPARE(f.bar().last().kind, MessageBar::Success);
    QCOMPARE(exporting.count(), 2); // on, then off
    QVERIFY(!f.settings->isExporting());
}

void TestSettingsScreen::exportRefusals_data()
{
    QTest::addColumn<QString>("typed");        // empty: the password dialog is cancelled
    QTest::addColumn<bool>("acceptWarning");
    QTest::addColumn<bool>("saveDialogCancelled");
    QTest::addColumn<QString>("bar");          // empty: no message
    QTest::newRow("wrong password") << QStringLiteral("nope") << false << false
                                    << QStringLiteral("Incorrect master password. ❌");
    // A cancelled password dialog reports the same incorrect-password message as a wrong password.
    QTest::newRow("password dialog cancelled") << QString() << false << false
                                               << QStringLiteral("Incorrect master password. ❌");
    QTest::newRow("warning cancelled") << rightPassword << false << false << QString();
    // Only when the warning is accepted is the save dialog asked; its empty answer ends the export
    // with no message.
    QTest::newRow("save dialog cancelled") << rightPassword << true << true << QString();
}

void TestSettingsScreen::exportRefusals()
{
    QFETCH(QString, typed);
    QFETCH(bool, acceptWarning);
    QFETCH(bool, saveDialogCancelled);
    QFETCH(QString, bar);
    // Counts the save dialog requests: one only when the warning was accepted, none otherwise.
    int asked = 0;
    FileDialogs::setResponderForTests([&asked](const FileDialogRequest &) {
        ++asked;
        return std::optional<QString>();
    });
    SettingsFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    auto flow = f.settings->_startExportProcess();
    ExportPasswordDialog *password = f.waitDialog<ExportPasswordDialog>();
    QVERIFY(password);
    if (typed.isEmpty()) {
        password->cancel();
    } else {
        password->setPassword(typed);
        password->confirm();
    }
    // The warning appears only after the right password; the refusal rows never reach it.
    if (typed == rightPassword) {
        ExportWarningDialog *warning = f.waitDialog<ExportWarningDialog>();
        QVERIFY(warning);
        if (acceptWarning)
            warning->confirm();
        else
            warning->cancel();
    }
    QCoro::waitFor(std::move(flow));
    QCOMPARE(asked, saveDialogCancelled ? 1 : 0);
    if (bar.isEmpty()) {
        QVERIFY(f.bar().history().isEmpty());
    } else {
        QCOMPARE(f.bar().last().text, bar);
        QCOMPARE(f.bar().last().kind, MessageBar::Error);
    }
    QVERIFY(!f.settings->isExporting());
    QVERIFY(f.nav.dialogs().isEmpty());
}

void TestSettingsScreen::exportFailureIsReported()
{
    // The save dialog throws instead of answering, so the failure must be caught and reported
    // rather than escape the flow.
    FileDialogs::setResponderForTests([](const FileDialogRequest &) -> std::optional<QString> {
        throw AppError(QStringLiteral("no dialog here"));
    });
    SettingsFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    auto flow = f.settings->_startExportProcess();
    ExportPasswordDialog *password = f.waitDialog<ExportPasswordDialog>();
    QVERIFY(password);
    password->setPassword(rightPassword);
    password->confirm();
    ExportWarningDialog *warning = f.waitDialog<ExportWarningDialog>();
    QVERIFY(warning);
    warning->confirm();
    QCoro::waitFor(std::move(flow));
    // The thrown message reaches the bar prefixed with "Exception: " inside the export error text.
    QCOMPARE(f.bar().last().text, texts()->exportErrorMessage(QStringLiteral("Exception: no dialog here")));
    QCOMPARE(f.bar().last().kind, MessageBar::Error);
    // The exporting flag is cleared on failure too.
    QVERIFY(!f.settings->isExporting());
}

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
