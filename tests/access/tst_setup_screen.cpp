// Creating a vault through the navigator, as the welcome screen starts it:
// the real settings file in the test's temporary data directory, the real
// gnome-keyring of the test's session, and a python3-dbusmock fprintd on a
// private bus standing in for the system bus.

#include "access/access_test_support.h"
#include "access/biometric_prompt_dialog.h"
#include "access/biometric_service.h"
#include "access/enable_biometrics_dialog.h"
#include "access/fprintd_mock_bus.h"
#include "access/login_screen.h"
#include "access/setup_screen.h"
#include "app/auto_lock_service.h"
#include "app/first_screen.h"
#include "app/my_app.h"
#include "app/welcome_screen.h"
#include "crypto/password_utils.h"
#include "l10n/app_localizations.h"
#include "sync/device_info_service.h"
#include "vault/home_page.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QCoroTask>

using namespace AccessTest;

namespace {

QStringList keysOnDisk()
{
    QStringList keys = settingsOnDisk().keys();
    keys.sort();
    return keys;
}

// Pushes the setup screen the way the welcome screen's create button does.
SetupScreen *openSetup(MyApp &app)
{
    app.start();
    auto *welcome = app.navigator()->top<WelcomeScreen>();
    if (!welcome)
        return nullptr;
    welcome->createNewVault();
    return app.navigator()->top<SetupScreen>();
}

} // namespace

class TestSetupScreen : public QObject
{
    Q_OBJECT

private:
    FprintdMockBus m_fprintd;

    void startFprintd(const QJsonObject &parameters)
    {
        QVERIFY2(m_fprintd.startFprintd(parameters), qPrintable(m_fprintd.error()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "needs the keyring session");
        // Our own system bus, so a fingerprint reader of the machine running
        // the tests never takes part.
        QVERIFY2(m_fprintd.startBus(), qPrintable(m_fprintd.error()));
    }

    void init()
    {
        clearSettings();
        removeStoredPassword();
        AutoLockService::instance().resetForTests();
        BiometricService::setTimeLimit(BiometricService::defaultTimeLimit);
    }

    void cleanup() { m_fprintd.stopFprintd(); }

    void strengthFollowsTheMasterPassword()
    {
        MyApp app(false);
        SetupScreen *setup = openSetup(app);
        QVERIFY(setup);
        QSignalSpy changed(setup, &SetupScreen::strengthChanged);
        const AppLocalizations *texts = AppLocalizations::of();

        QCOMPARE(setup->strengthLabel(), QString());
        QCOMPARE(setup->strengthColor(), QColor(Qt::transparent));

        setup->setPassword(QStringLiteral("a"));
        QCOMPARE(setup->strengthLabel(), texts->strengthVeryWeak());
        QCOMPARE(setup->strength(), 1.0 / 6);
        QCOMPARE(setup->strengthColor(), PasswordUtils::redColor);

        setup->setPassword(QStringLiteral("Abcdefgh1234!"));
        QCOMPARE(setup->strengthLabel(), texts->strengthStrong());
        QCOMPARE(setup->strength(), 1.0);
        QCOMPARE(setup->strengthColor(), PasswordUtils::greenColor);

        setup->setPassword(QString());
        QCOMPARE(setup->strengthLabel(), QString());
        QCOMPARE(setup->strength(), 0.0);
        QCOMPARE(changed.count(), 3);

        // The confirmation has no meter.
        setup->setConfirmPassword(QStringLiteral("Abcdefgh1234!"));
        QCOMPARE(changed.count(), 3);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        const AppLocalizations *texts = AppLocalizations::of();
        const QString empty = texts->errorEmptyPassword();
        const QString mismatch = texts->passwordsDoNotMatchError();

        QTest::newRow("both empty") << "" << "" << empty;
        // Emptiness is checked before the comparison.
        QTest::newRow("empty, confirmation typed") << "" << "abc" << empty;
        QTest::newRow("trailing space") << "abc" << "abc " << mismatch;
        QTest::newRow("leading space") << " abc" << "abc" << mismatch;
        QTest::newRow("case differs") << "abc" << "ABC" << mismatch;
        QTest::newRow("confirmation empty") << "abc" << "" << mismatch;
        QTest::newRow("composed vs decomposed é") << QStringLiteral("caf\u00e9") << QStringLiteral("cafe\u0301")
                                                  << mismatch;
    }

    void validation()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        MyApp app(false);
        SetupScreen *setup = openSetup(app);
        QVERIFY(setup);
        setup->setPassword(password);
        setup->setConfirmPassword(confirmation);

        QCoro::waitFor(setup->_createMasterPassword());

        const MessageBar *bars = app.navigator()->messageBar();
        QCOMPARE(bars->history().size(), 1);
        QCOMPARE(bars->last().text, message);
        QCOMPARE(bars->last().kind, MessageBar::Default);
        QCOMPARE(bars->last().durationMs, 4000);
        QVERIFY(!setup->isLoading());
        QCOMPARE(app.navigator()->screens().size(), 2);
        QCOMPARE(app.navigator()->top<SetupScreen>(), setup);
        QVERIFY(keysOnDisk().isEmpty());
        QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::masterSalt)));
    }

    void cancelReturnsToWelcome()
    {
        MyApp app(false);
        QPointer<SetupScreen> setup = openSetup(app);
        QVERIFY(setup);
        QCOMPARE(app.navigator()->screens().size(), 2);
        setup->cancel();
        QCOMPARE(app.navigator()->screens().size(), 1);
        QVERIFY(app.navigator()->top<WelcomeScreen>());
        QTRY_VERIFY(!setup);
    }

    // First run: welcome, setup with a one-character password, home alone;
    // then a restart opens on the unlock screen.
    void firstRunCreatesVaultAndOpensHome()
    {
        MyApp app(false);
        SetupScreen *setup = openSetup(app);
        QVERIFY(setup);
        setup->setPassword(QStringLiteral("a"));
        setup->setConfirmPassword(QStringLiteral("a"));
        QCOMPARE(setup->strengthLabel(), AppLocalizations::of()->strengthVeryWeak());

        // Every state the settings file goes through on disk.
        QList<QStringList> states;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, this, [&states] {
            const QStringList keys = keysOnDisk();
            if (states.isEmpty() || states.last() != keys)
                states.append(keys);
        });
        watcher.start();
        auto creating = setup->_createMasterPassword();
        QVERIFY(setup->isLoading());
        QCoro::waitFor(creating);
        watcher.stop();

        // Salt, digest, then the flag, then the device: one write at a time.
        const QList<QStringList> expectedStates{
            {},
            {"master_salt"},
            {"master_hash", "master_salt"},
            {"is_setup_complete", "master_hash", "master_salt"},
            {"device_id", "is_setup_complete", "master_hash", "master_salt"},
        };
        QCOMPARE(states, expectedStates);

        const QJsonObject stored = settingsOnDisk();
        const QString salt = stored.value("master_salt").toString();
        const QString hash = stored.value("master_hash").toString();
        QCOMPARE(salt.size(), 24);
        QCOMPARE(hash.size(), 44);
        const auto saltBytes = QByteArray::fromBase64Encoding(salt.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        const auto hashBytes = QByteArray::fromBase64Encoding(hash.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(saltBytes);
        QVERIFY(hashBytes);
        QCOMPARE(saltBytes.decoded.size(), 16);
        QCOMPARE(hashBytes.decoded.size(), 32);
        QCOMPARE(stored.value("is_setup_complete"), QJsonValue(true));
        DeviceInfoService deviceInfo;
        QCOMPARE(stored.value("device_id").toString(), QCoro::waitFor(deviceInfo.getDeviceIdentifier()));
        QCOMPARE(stored.value("device_id").toString().size(), 44);
        QVERIFY(!stored.contains("is_biometric_enabled"));

        // Home alone, holding the key whose digest was stored; no way back.
        Navigator *nav = app.navigator();
        QCOMPARE(nav->screens().size(), 1);
        auto *home = nav->top<MyHomePage>();
        QVERIFY(home);
        QCOMPARE(CryptoService::hashKeyNow(home->vaultKey()), hashBytes.decoded);
        nav->pop();
        QCOMPARE(nav->screens().size(), 1);
        QCOMPARE(nav->top<MyHomePage>(), home);
        // Without a reader there was no offer and no message.
        QVERIFY(nav->messageBar()->history().isEmpty());
        QVERIFY(nav->dialogs().isEmpty());
        // The idle period runs now that a vault is open.
        QVERIFY(AutoLockService::instance().isArmed());
        QVERIFY(AutoLockService::instance().isTimerPending());

        // Restart: the flag is read again from the file.
        SettingsStore::resetInstanceForTests();
        const bool isSetupComplete =
            SettingsStore::instance().getBool(key(SettingsKeys::isSetupComplete)).value_or(false);
        QVERIFY(isSetupComplete);
        MyApp restarted(isSetupComplete);
        restarted.start();
        QCOMPARE(restarted.navigator()->screens().size(), 1);
        auto *login = restarted.navigator()->top<LoginScreen>();
        QVERIFY(login);

        // The vault just made opens with its password, to the same key.
        login->setPassword(QStringLiteral("a"));
        QCoro::waitFor(login->_login());
        auto *reopened = restarted.navigator()->top<MyHomePage>();
        QVERIFY2(reopened, qPrintable(restarted.navigator()->messageBar()->history().isEmpty()
                                          ? QString()
                                          : restarted.navigator()->messageBar()->last().text));
        QVERIFY(reopened->vaultKey() == home->vaultKey());
    }

    // A write that does not reach the disk stops setup before the flag is
    // written; after the cause is gone, a second try creates the vault.
    void settingsWriteFailure()
    {
        MyApp app(false);
        SetupScreen *setup = openSetup(app);
        QVERIFY(setup);
        setup->setPassword(QStringLiteral("write failure"));
        setup->setConfirmPassword(QStringLiteral("write failure"));
        // A directory where the settings document goes: every write fails.
        const QString path = SettingsStore::instance().filePath();
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));

        QCoro::waitFor(setup->_createMasterPassword());

        const MessageBar::Shown bar = app.navigator()->messageBar()->last();
        QCOMPARE(bar.text, QStringLiteral("Could not create vault: ❌ Exception: The settings could not be saved."));
        QCOMPARE(bar.kind, MessageBar::Error);
        QVERIFY(!setup->isLoading());
        QCOMPARE(app.navigator()->top<SetupScreen>(), setup);
        QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::isSetupComplete)));
        QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::masterHash)));
        QVERIFY(!AutoLockService::instance().isArmed());

        QVERIFY(QDir(path).removeRecursively());
        QCoro::waitFor(setup->_createMasterPassword());
        QVERIFY(app.navigator()->top<MyHomePage>());
        QCOMPARE(settingsOnDisk().value("is_setup_complete"), QJsonValue(true));
    }

    void biometricOffer_data()
    {
        QTest::addColumn<QString>("action"); // what the user does with the offer
        QTest::addColumn<QJsonArray>("statuses"); // the reader's answer
        QTest::addColumn<bool>("expectPrompt");
        QTest::addColumn<bool>("expectEnabled");

        const QJsonArray match{QJsonArray{"verify-match", true}};
        const QJsonArray noMatch{QJsonArray{"verify-no-match", true}};
        QTest::newRow("not now") << "decline" << match << false << false;
        QTest::newRow("yes, finger matches") << "accept" << match << true << true;
        QTest::newRow("yes, finger not matched") << "accept" << noMatch << true << false;
        // A lock while the offer is open: the unlock screen it shows stays.
        QTest::newRow("locked during the offer") << "lock" << match << false << false;
    }

    void biometricOffer()
    {
        QFETCH(QString, action);
        QFETCH(QJsonArray, statuses);
        QFETCH(bool, expectPrompt);
        QFETCH(bool, expectEnabled);
        startFprintd(QJsonObject{{"statuses", statuses}, {"status_delay_ms", 300}});
        const QString password = QStringLiteral("offer 🔐 ") + QString::fromLatin1(QTest::currentDataTag());

        MyApp app(false);
        Navigator *nav = app.navigator();
        QPointer<SetupScreen> setup = openSetup(app);
        QVERIFY(setup);
        // The screen wipes its copies in place when it goes: give it copies of
        // its own so the expected text here survives.
        setup->setPassword(QString(password.constData(), password.size()));
        setup->setConfirmPassword(QString(password.constData(), password.size()));
        QStringList prompts;
        connect(nav, &Navigator::dialogsChanged, this, [nav, &prompts] {
            if (auto *prompt = nav->topDialog<BiometricPromptDialog>())
                prompts.append(prompt->reason());
        });

        auto creating = setup->_createMasterPassword();
        QTRY_VERIFY_WITH_TIMEOUT(nav->topDialog<EnableBiometricsDialog>(), 20000);
        // The vault exists already; the screen stays busy under the offer.
        QCOMPARE(settingsOnDisk().value("is_setup_complete"), QJsonValue(true));
        QVERIFY(setup->isLoading());
        QCOMPARE(nav->screens().size(), 2);
        EnableBiometricsDialog *offer = nav->topDialog<EnableBiometricsDialog>();
        QVERIFY(!offer->dismissible());
        offer->dismiss(); // a press outside changes nothing
        QCOMPARE(nav->topDialog<EnableBiometricsDialog>(), offer);

        if (action == QLatin1String("lock")) {
            nav->clearAndShow(createFirstScreen(true));
        } else {
            offer->done(action == QLatin1String("accept"));
        }
        QCoro::waitFor(creating);

        if (action == QLatin1String("lock")) {
            // The run has ended (awaited above): no home screen comes late.
            QTRY_VERIFY(!setup);
            QCOMPARE(nav->screens().size(), 1);
            QVERIFY(nav->top<LoginScreen>());
            QVERIFY(nav->dialogs().isEmpty());
        } else {
            QCOMPARE(nav->screens().size(), 1);
            QVERIFY(nav->top<MyHomePage>());
        }
        QCOMPARE(prompts, expectPrompt ? QStringList{AppLocalizations::of()->dialogAuthForBiometrics()}
                                       : QStringList{});
        QCOMPARE(m_fprintd.calls().contains(QStringLiteral("VerifyStart")), expectPrompt);

        checkBiometricOutcome(nav->messageBar(), expectEnabled, password);
    }
};

QTEST_MAIN(TestSetupScreen)
#include "tst_setup_screen.moc"
