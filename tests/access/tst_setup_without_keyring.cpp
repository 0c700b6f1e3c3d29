// Accepting the biometric offer on a desktop whose keyring cannot be
// reached: the red error bar tells why, the flag stays off, and the vault
// that was just created still opens.

#include "access/access_test_support.h"
#include "access/enable_biometrics_dialog.h"
#include "access/fprintd_mock_bus.h"
#include "access/setup_screen.h"
#include "app/my_app.h"
#include "app/welcome_screen.h"
#include "vault/home_page.h"

#include <QJsonArray>
#include <QTest>
#include <QCoroTask>

using namespace AccessTest;

class TestSetupWithoutKeyring : public QObject
{
    Q_OBJECT

private:
    FprintdMockBus m_fprintd;

private Q_SLOTS:
    void initTestCase()
    {
        // The keyring is reached over the session bus, so running without one leaves it
        // unreachable. The private system bus and fprintd still start so the offer is made.
        QVERIFY2(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "must run without a session bus");
        QVERIFY2(m_fprintd.startBus(), qPrintable(m_fprintd.error()));
        QVERIFY2(m_fprintd.startFprintd(QJsonObject{}), qPrintable(m_fprintd.error()));
        // Done once here, since the case has a single test.
        clearSettings();
    }

    void enableFailureStillOpensTheVault()
    {
        MyApp app(false);
        app.start();
        Navigator *nav = app.navigator();
        nav->top<WelcomeScreen>()->createNewVault();
        SetupScreen *setup = nav->top<SetupScreen>();
        QVERIFY(setup);
        setup->setPassword(QStringLiteral("no keyring here"));
        setup->setConfirmPassword(QStringLiteral("no keyring here"));

        // Left pending while the offer dialog is open and answered.
        auto creating = setup->_createMasterPassword();
        QTRY_VERIFY_WITH_TIMEOUT(nav->topDialog<EnableBiometricsDialog>(), 20000);
        // Accepting makes the enable step reach for the keyring, which fails.
        nav->topDialog<EnableBiometricsDialog>()->done(true);
        QCoro::waitFor(creating);

        QCOMPARE(nav->screens().size(), 1);
        QVERIFY(nav->top<MyHomePage>());
        const MessageBar::Shown bar = nav->messageBar()->last();
        QCOMPARE(nav->messageBar()->history().size(), 1);
        QCOMPARE(bar.kind, MessageBar::Error);
        // The red bar carries a fixed prefix followed by a non-empty reason.
        QVERIFY2(bar.text.startsWith(QStringLiteral("Error: ❌ Exception: ")), qPrintable(bar.text));
        QVERIFY(bar.text.size() > QStringLiteral("Error: ❌ Exception: ").size());
        QVERIFY(!bar.text.contains(QStringLiteral("no keyring here"))); // never the password
        const QJsonObject stored = settingsOnDisk();
        // The vault stays set up even though enabling biometrics failed, and the biometric flag is
        // never written.
        QCOMPARE(stored.value("is_setup_complete"), QJsonValue(true));
        QVERIFY(!stored.contains("is_biometric_enabled"));
        // The reader was still asked to verify a finger.
        QVERIFY(m_fprintd.calls().contains(QStringLiteral("VerifyStart")));
    }
};

QTEST_MAIN(TestSetupWithoutKeyring)
#include "tst_setup_without_keyring.moc"
