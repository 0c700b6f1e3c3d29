// Unlocking through the navigator: the real settings file, the real
// derivation, the real gnome-keyring of the test's session, and a
// python3-dbusmock fprintd on a private bus standing in for the system bus.

#include "access/access_test_support.h"
#include "access/biometric_prompt_dialog.h"
#include "access/fprintd_mock_bus.h"
#include "access/login_screen.h"
#include "app/auto_lock_service.h"
#include "app/first_screen.h"
#include "app/my_app.h"
#include "l10n/app_localizations.h"
#include "vault/home_page.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QCoroTask>

using namespace AccessTest;

namespace {

// The vault is derived from this in initTestCase; the emoji sends non-ASCII text through the
// derivation and the keyring.
const QString rightPassword = QStringLiteral("correct horse 🐎 battery");

// The three texts LoginScreen::_login takes. Messages{} leaves all three empty, which the failures
// rows use for the biometric path.
struct Messages
{
    std::optional<QString> configNotFound;
    std::optional<QString> incorrectPassword;
    std::optional<QString> loginFailed;
};

// What the unlock button and Enter pass.
Messages screenMessages()
{
    // loginFailed keeps "{error}" literally; _login replaces every occurrence with the error's
    // text, as the template row of failures shows.
    const AppLocalizations *texts = AppLocalizations::of();
    return {texts->errorLoginConfigNotFound(), texts->errorIncorrectMasterPassword(),
            texts->errorLoginFailed(QStringLiteral("{error}"))};
}

} // namespace

// Lets std::optional<QString> be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestLoginScreen : public QObject
{
    Q_OBJECT

private:
    // The private bus starts once for the run in initTestCase, the mock fprintd per case, and
    // cleanup stops the daemon again.
    FprintdMockBus m_fprintd;
    // Derived once, because init clears the settings and must write the vault again before every
    // case.
    Vault m_vault;

    void startFprintd(const QJsonObject &parameters)
    {
        QVERIFY2(m_fprintd.startFprintd(parameters), qPrintable(m_fprintd.error()));
    }

    // Returns the task unawaited, so a case can check isLoading while the attempt is still
    // running.
    static QCoro::Task<> attempt(LoginScreen *screen, const Messages &m)
    {
        return screen->_login(m.configNotFound, m.incorrectPassword, m.loginFailed);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "needs the keyring session");
        QVERIFY2(m_fprintd.startBus(), qPrintable(m_fprintd.error()));
        // One derivation for the whole run; every case compares against this salt, digest and key.
        m_vault = Vault::derive(rightPassword);
    }

    void init()
    {
        // Settings are cleared before the vault is stored, so each case starts with a set-up
        // vault, no biometric flag and no keyring entry.
        clearSettings();
        removeStoredPassword();
        m_vault.store();
        AutoLockService::instance().resetForTests();
    }

    void cleanup() { m_fprintd.stopFprintd(); }

    // A vault on disk: the unlock screen is the first and only screen, and
    // no lock is pending while it is shown.
    void firstScreenStopsTheIdleTimer()
    {
        Navigator nav;
        AutoLockService &autoLock = AutoLockService::instance();
        // A separate navigator arms the idle timer first, so the check below shows that the unlock
        // screen appearing stops it.
        attachAutoLock(&nav);
        autoLock.vaultOpened();
        QVERIFY(autoLock.isTimerPending());

        MyApp app(true);
        app.start();
        QCOMPARE(app.navigator()->screens().size(), 1);
        LoginScreen *login = app.navigator()->top<LoginScreen>();
        QVERIFY(login);
        QVERIFY(!autoLock.isTimerPending());
        // The automatic biometric attempt runs when the screen appears, even though no flag is set
        // in this case.
        QVERIFY(login->biometricAttempted());
    }

    void emptyFieldDoesNothing()
    {
        MyApp app(true);
        app.start();
        LoginScreen *login = app.navigator()->top<LoginScreen>();
        QSignalSpy loading(login, &LoginScreen::isLoadingChanged);
        // With an empty field, both login() and the direct attempt must return before loading
        // starts: no isLoadingChanged, no message, same screen.
        login->login();
        QCoro::waitFor(attempt(login, screenMessages()));
        QVERIFY(!login->isLoading());
        QCOMPARE(loading.count(), 0);
        QVERIFY(app.navigator()->messageBar()->history().isEmpty());
        QCOMPARE(app.navigator()->top<LoginScreen>(), login);
    }

    void wrongThenRightPassword()
    {
        // Three minutes in the settings must reach the timer after unlocking: 3 * 60 * 1000 =
        // 180000 ms.
        QCoro::waitFor(SettingsStore::instance().setInt(key(SettingsKeys::autoLockMinutes), 3));
        MyApp app(true);
        app.start();
        Navigator *nav = app.navigator();
        LoginScreen *login = nav->top<LoginScreen>();
        QVERIFY(login);

        // Differs from rightPassword only in the case of the last letter, so the check must be
        // case-sensitive.
        login->setPassword(QStringLiteral("correct horse 🐎 batterY"));
        auto wrong = attempt(login, screenMessages());
        // Loading is set before the task is first awaited, while the derivation still runs.
        QVERIFY(login->isLoading());
        QCoro::waitFor(wrong);
        QCOMPARE(nav->messageBar()->history().size(), 1);
        QCOMPARE(nav->messageBar()->last().text, QStringLiteral("The master password is incorrect. ❌"));
        QCOMPARE(nav->messageBar()->last().kind, MessageBar::Default);
        QCOMPARE(login->password(), QStringLiteral("correct horse 🐎 batterY"));
        QVERIFY(!login->isLoading());
        QCOMPARE(nav->top<LoginScreen>(), login);
        // A failed attempt starts no idle period.
        QVERIFY(!AutoLockService::instance().isTimerPending());

        login->setPassword(rightPassword);
        QCoro::waitFor(attempt(login, screenMessages()));
        QCOMPARE(nav->screens().size(), 1);
        auto *home = nav->top<MyHomePage>();
        QVERIFY(home);
        // Same password and same stored salt, so the derived key must equal the one from
        // initTestCase.
        QVERIFY(home->vaultKey() == m_vault.key);
        nav->pop();
        // Home replaced the unlock screen rather than being pushed on top of it, so pop leaves it
        // in place.
        QCOMPARE(nav->top<MyHomePage>(), home); // no way back to the unlock screen
        // Still only the earlier wrong-password message; success adds none.
        QCOMPARE(nav->messageBar()->history().size(), 1);
        // The idle period starts with the configured minutes.
        QCOMPARE(AutoLockService::instance().pendingIntervalMs(), 3 * 60 * 1000);
    }

    // Every failure shows its text, keeps the typed text and changes no
    // stored value.
    void failures_data()
    {
        // An empty optional means the key is not written at all; a value is written exactly as
        // given.
        QTest::addColumn<std::optional<QString>>("salt"); // nothing: absent
        QTest::addColumn<std::optional<QString>>("hash");
        // On the biometric path the expected texts carry no ❌ marks, unlike those built from the
        // button's messages.
        QTest::addColumn<bool>("byButton"); // false: the biometric path (no messages)
        QTest::addColumn<std::optional<QString>>("loginFailedMsg"); // overrides the button's
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("prefixOnly");

        const std::optional<QString> none;
        // The real Base64 values, so in each row only the value it changes can make the attempt
        // fail.
        const std::optional<QString> salt = QString::fromLatin1(m_vault.salt.toBase64());
        const std::optional<QString> hash = QString::fromLatin1(m_vault.digest.toBase64());
        const QString configButton =
            QStringLiteral("Login failed: ❌ Exception: Configuration data not found. Please set up the vault first. ❌");
        QTest::newRow("salt missing") << none << hash << true << none << configButton << false;
        QTest::newRow("digest missing") << salt << none << true << none << configButton << false;
        QTest::newRow("both missing, biometric path")
            << none << none << false << none << QStringLiteral("Login failed: Exception: Configuration data not found.")
            << false;
        QTest::newRow("salt not Base64")
            << std::optional<QString>("@@not base64@@") << hash << true << none
            << QStringLiteral("Login failed: ❌ Exception: The stored master_salt is not valid Base64.") << false;
        // A character outside the Base64 alphabet put in front of an otherwise valid digest.
        QTest::newRow("digest with a non-Latin character")
            << salt << std::optional<QString>(QStringLiteral("ñ") + *hash) << true << none
            << QStringLiteral("Login failed: ❌ Exception: The stored master_hash is not valid Base64.") << false;
        QTest::newRow("salt not Base64, biometric path")
            << std::optional<QString>("AAAA*AAA") << hash << false << none
            << QStringLiteral("Login failed: Exception: The stored master_salt is not valid Base64.") << false;
        // Both placeholders are replaced; the inserted text ends with the ❌ of the button's
        // configNotFound message.
        QTest::newRow("every {error} of the template is replaced")
            << none << hash << true << std::optional<QString>("[{error}] and again [{error}]")
            << QStringLiteral("[Exception: Configuration data not found. Please set up the vault first. ❌] and "
                              "again [Exception: Configuration data not found. Please set up the vault first. ❌]")
            << false;
        // Too short for Argon2: the derivation itself fails.
        QTest::newRow("salt of four bytes")
            << std::optional<QString>("AAECAw==") << hash << true << none
            << QStringLiteral("Login failed: ❌ Exception: ") << true;
    }

    void failures()
    {
        QFETCH(std::optional<QString>, salt);
        QFETCH(std::optional<QString>, hash);
        QFETCH(bool, byButton);
        QFETCH(std::optional<QString>, loginFailedMsg);
        QFETCH(QString, expected);
        QFETCH(bool, prefixOnly);

        // Each row writes its own settings over the vault that init stored.
        clearSettings();
        if (salt)
            setString(SettingsKeys::masterSalt, *salt);
        if (hash)
            setString(SettingsKeys::masterHash, *hash);
        setBool(SettingsKeys::isSetupComplete, true);
        // Taken before the attempt; a failure must leave the file exactly like this.
        const QJsonObject before = settingsOnDisk();

        MyApp app(true);
        app.start();
        Navigator *nav = app.navigator();
        LoginScreen *login = nav->top<LoginScreen>();
        login->setPassword(rightPassword);
        Messages messages = byButton ? screenMessages() : Messages{};
        // The button's other two texts stay; only the failure template is replaced.
        if (loginFailedMsg)
            messages.loginFailed = loginFailedMsg;
        QCoro::waitFor(attempt(login, messages));

        QCOMPARE(nav->messageBar()->history().size(), 1);
        const QString shown = nav->messageBar()->last().text;
        if (prefixOnly) {
            // Something must follow the prefix: the library's reason for the failure.
            QVERIFY2(shown.startsWith(expected) && shown.size() > expected.size(), qPrintable(shown));
        } else {
            QCOMPARE(shown, expected);
        }
        QVERIFY(!shown.contains(rightPassword));
        QCOMPARE(nav->messageBar()->last().kind, MessageBar::Default);
        QCOMPARE(login->password(), rightPassword);
        QVERIFY(!login->isLoading());
        QCOMPARE(nav->top<LoginScreen>(), login);
        QCOMPARE(settingsOnDisk(), before);
        // A failure must not arm automatic locking.
        QVERIFY(!AutoLockService::instance().isArmed());
    }

    // A lock (or any clear) during the derivation: the late result is dropped.
    void screenRemovedDuringDerivation()
    {
        MyApp app(true);
        app.start();
        Navigator *nav = app.navigator();
        QPointer<LoginScreen> login = nav->top<LoginScreen>();
        login->setPassword(rightPassword);
        auto unlocking = attempt(login, screenMessages());
        // clearAndShow replaces the screen while the derivation runs; the cast relies on
        // createFirstScreen(true) giving the unlock screen, since a vault is stored.
        LoginScreen *fresh = static_cast<LoginScreen *>(nav->clearAndShow(createFirstScreen(true)));
        QCoro::waitFor(unlocking); // the attempt has ended: nothing comes later

        QCOMPARE(nav->screens().size(), 1);
        QCOMPARE(nav->top<LoginScreen>(), fresh);
        QVERIFY(nav->messageBar()->history().isEmpty());
        QVERIFY(!AutoLockService::instance().isArmed());
        // The QPointer went null, so the old screen was deleted by the clear.
        QVERIFY(!login);
    }

    void biometric_data()
    {
        QTest::addColumn<bool>("enabled");                   // is_biometric_enabled
        QTest::addColumn<std::optional<QString>>("stored");  // in the keyring
        QTest::addColumn<QString>("finger");                 // the reader's final answer
        QTest::addColumn<QString>("outcome");                // home | message | nothing
        QTest::addColumn<QString>("field");                  // the password field afterwards

        // An outdated stored password still passes the finger check but fails the vault check.
        const std::optional<QString> right = rightPassword;
        const std::optional<QString> outdated = QStringLiteral("the password before the last change");
        QTest::newRow("match opens the vault") << true << right << "verify-match" << "home" << rightPassword;
        QTest::newRow("stored password no longer matches")
            << true << outdated << "verify-match" << "message" << *outdated;
        QTest::newRow("finger not matched") << true << right << "verify-no-match" << "nothing" << QString();
        QTest::newRow("nothing stored") << true << std::optional<QString>() << "verify-match" << "nothing"
                                        << QString();
        // An empty stored text counts as nothing stored: no unlock and no message.
        QTest::newRow("empty text stored") << true << std::optional<QString>(QString()) << "verify-match"
                                           << "nothing" << QString();
        QTest::newRow("turned off") << false << right << "verify-match" << "nothing" << QString();
    }

    // The automatic attempt when the unlock screen appears, then the
    // fingerprint button.
    void biometric()
    {
        QFETCH(bool, enabled);
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, finger);
        QFETCH(QString, outcome);
        QFETCH(QString, field);
        if (enabled)
            setBool(SettingsKeys::isBiometricEnabled, true);
        if (stored)
            storePassword(*stored);
        // The mock gives the row's final answer, with status_delay_ms set to 200.
        startFprintd(QJsonObject{{"statuses", QJsonArray{QJsonArray{finger, true}}}, {"status_delay_ms", 200}});

        MyApp app(true);
        Navigator *nav = app.navigator();
        QStringList prompts;
        // Connected before start so the prompt of the automatic attempt is recorded too.
        connect(nav, &Navigator::dialogsChanged, this, [nav, &prompts] {
            if (auto *prompt = nav->topDialog<BiometricPromptDialog>())
                prompts.append(prompt->reason());
        });
        app.start();
        QPointer<LoginScreen> login = nav->top<LoginScreen>();
        QVERIFY(login);
        // Support is learned over the bus after start, hence the retrying check.
        QTRY_VERIFY(login->isBiometricSupported());

        if (outcome == QLatin1String("home")) {
            // Generous timeout: the reader's answer and the full derivation both come before home.
            QTRY_VERIFY_WITH_TIMEOUT(nav->top<MyHomePage>(), 20000);
            QCOMPARE(nav->screens().size(), 1);
            QVERIFY(nav->top<MyHomePage>()->vaultKey() == m_vault.key);
            QVERIFY(nav->messageBar()->history().isEmpty());
            QVERIFY(AutoLockService::instance().isTimerPending());
        } else if (outcome == QLatin1String("message")) {
            QTRY_VERIFY_WITH_TIMEOUT(!nav->messageBar()->history().isEmpty(), 20000);
            // The biometric path's wording, unlike the button's "The master password is incorrect.
            // ❌".
            QCOMPARE(nav->messageBar()->last().text, QStringLiteral("Incorrect master password. ❌"));
            QTRY_VERIFY(!login->isLoading());
            QCOMPARE(nav->top<LoginScreen>(), login.data());
        } else {
            if (enabled)
                QTRY_VERIFY_WITH_TIMEOUT(m_fprintd.calls().contains(QStringLiteral("Release")), 20000);
            QTest::qWait(300);
            QVERIFY(nav->messageBar()->history().isEmpty());
            QCOMPARE(nav->top<LoginScreen>(), login.data());
            QVERIFY(!login->isLoading());
        }
        // After unlocking, the unlock screen may be gone.
        if (login) {
            QCOMPARE(login->password(), field);
            QVERIFY(nav->dialogs().isEmpty());
        }
        // One prompt when enabled, whatever the outcome; none when turned off.
        QCOMPARE(prompts, enabled ? QStringList{AppLocalizations::of()->biometricPrompt()} : QStringList{});
        if (!enabled) {
            // Neither the automatic attempt nor the button asks for a finger.
            // The button's attempt, awaited to its end.
            QCoro::waitFor(login->_tryBiometricLogin(AppLocalizations::of()->biometricPrompt()));
            QVERIFY(!m_fprintd.calls().contains(QStringLiteral("Claim")));
            QVERIFY(prompts.isEmpty());
        }
    }

    // Cancelling the prompt ends the request; the button asks again.
    void cancelPromptThenButton()
    {
        setBool(SettingsKeys::isBiometricEnabled, true);
        storePassword(rightPassword);
        // No status at all, so verification waits until the prompt is cancelled.
        startFprintd(QJsonObject{{"statuses", QJsonArray{}}}); // no finger yet

        MyApp app(true);
        app.start();
        Navigator *nav = app.navigator();
        LoginScreen *login = nav->top<LoginScreen>();
        QTRY_VERIFY_WITH_TIMEOUT(nav->topDialog<BiometricPromptDialog>(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_fprintd.calls().contains(QStringLiteral("VerifyStart")), 10000);
        // Closing the dialog is the cancel; the mock must then see Release, with no message and
        // the field still empty.
        nav->topDialog<BiometricPromptDialog>()->done();
        QTRY_VERIFY_WITH_TIMEOUT(m_fprintd.calls().contains(QStringLiteral("Release")), 10000);
        QVERIFY(nav->dialogs().isEmpty());
        QVERIFY(nav->messageBar()->history().isEmpty());
        QCOMPARE(login->password(), QString());

        // A restarted mock now answers with a match, and the button's new request unlocks.
        startFprintd(QJsonObject{{"statuses", QJsonArray{QJsonArray{"verify-match", true}}}});
        login->tryBiometricLogin();
        QTRY_VERIFY_WITH_TIMEOUT(nav->top<MyHomePage>(), 20000);
    }
};

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
