// The setup, unlock, offer and fingerprint-prompt views inside the real
// application window: they load without QML warnings, every control has an
// accessible name, and the whole flow works from the keyboard.

#include "access/access_test_support.h"
#include "access/fprintd_mock_bus.h"
#include "access/login_screen.h"
#include "access/setup_screen.h"
#include "app/view_checks.h"
#include "app/app_window_driver.h"
#include "app/app_window.h"
#include "app/auto_lock_service.h"
#include "app/my_app.h"
#include "app/welcome_screen.h"
#include "crypto/password_utils.h"
#include "l10n/app_localizations.h"
#include "vault/home_page.h"

#include <QAccessible>
#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Drives the real application window by keyboard through the setup, unlock, biometric offer and
// fingerprint-prompt views, and checks focus order, accessible names and localized texts along the
// way. The statically linked QML plugin is imported here so the window's QML module can be found.
// initTestCase installs a message handler that collects warnings attributed to QML or JavaScript,
// and cleanup fails any test that left one behind. One private system bus serves the whole case.
// Each test that needs a fingerprint service starts its own mock fprintd, and cleanup stops it.
// init empties the settings store so every test starts as a fresh install, unless it writes a
// vault first through Vault::store.
Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

using namespace AccessTest;

namespace {

// Filled by recordQmlWarnings during the current test. init clears it and cleanup requires it to
// be empty, so a single QML warning fails the test that caused it.
QStringList g_qmlWarnings;
// The handler that was active before ours. Messages are passed on to it so test output still shows
// them.
QtMessageHandler g_previousHandler = nullptr;

// A message counts as coming from QML when its file is a qrc: URL, its text names a qrc:/ path or
// a .qml file, or its category starts with "qml" or "js". A null file or category is treated as an
// empty string.
void recordQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool fromQml = QLatin1String(context.file ? context.file : "").startsWith(QLatin1String("qrc:"))
        || message.contains(QLatin1String("qrc:/")) || message.contains(QLatin1String(".qml"))
        || QLatin1String(context.category ? context.category : "").startsWith(QLatin1String("qml"))
        || QLatin1String(context.category ? context.category : "").startsWith(QLatin1String("js"));
    // Debug and info messages are never recorded, so only warnings, criticals and fatals make
    // cleanup fail.
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml)
        g_qmlWarnings.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// The application as main builds it, in a window that has the keyboard;
// items here are found among all of the window's objects, shown or not.
struct RunningApp : AppWindowDriver
{
    using AppWindowDriver::AppWindowDriver;

    // The window is not a QQuickItem, so findNamed cannot follow visual children from it. The
    // second search starts at the content item, where childItems are walked too.
    QObject *find(const char *name) const
    {
        if (QObject *found = findNamed(window.get(), QString::fromLatin1(name)))
            return found;
        return findNamed(window->contentItem(), QString::fromLatin1(name));
    }
    // Null both when nothing has that name and when the object found is not a QQuickItem. Popups
    // are looked up with find for that reason.
    QQuickItem *item(const char *name) const { return qobject_cast<QQuickItem *>(find(name)); }
    QString focused() const
    {
        // With no focused item this gives an empty string, so QTRY_COMPARE on focused() keeps
        // polling instead of failing.
        QQuickItem *item = window->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // The screen object of the view that the stack shows.
    QObject *shownScreen() const
    {
        // Any missing link in stack, current page and "screen" property yields null, so
        // qobject_cast checks on the result simply fail or keep waiting.
        QObject *stack = find("stack");
        auto *current = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        return current ? current->property("screen").value<QObject *>() : nullptr;
    }
    // Assumes the stack exists; it is only called after a screen has been seen on it.
    bool stackBusy() const { return find("stack")->property("busy").toBool(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { press(key, modifiers); }
};

// Empty when the object is null or has no accessible interface, which never equals a localized
// label.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

class TestAccessViews : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase, before anything reaches the system bus; only its mock process
    // changes from test to test.
    FprintdMockBus m_fprintd;

private Q_SLOTS:
    void initTestCase()
    {
        // The style must be chosen before the first QML engine loads the controls, so it is set
        // before any window exists.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        g_previousHandler = qInstallMessageHandler(recordQmlWarnings);
        QVERIFY2(m_fprintd.startBus(), qPrintable(m_fprintd.error()));
    }

    void init()
    {
        // Without a stored vault the window opens on the welcome screen; tests that need the login
        // screen store one before building the window.
        clearSettings();
        g_qmlWarnings.clear();
        AutoLockService::instance().resetForTests();
    }

    void cleanup()
    {
        // Runs even after a failed test, so no mock survives into the next test's log.
        m_fprintd.stopFprintd();
        QCOMPARE(g_qmlWarnings, QStringList());
    }

    // Welcome, setup and the offer, keyboard only, to the home screen.
    void setupByKeyboard()
    {
        // Empty parameters give the mock's default, a reader with an enrolled finger, so the offer
        // has a reason to appear.
        QVERIFY2(m_fprintd.startFprintd(QJsonObject{}), qPrintable(m_fprintd.error()));
        const AppLocalizations *texts = AppLocalizations::of();
        RunningApp run(false);
        QVERIFY(run.window);
        QVERIFY(QTest::qWaitForWindowActive(run.window.get()));

        // On a fresh install focus starts on the create button, and Space activates it like a
        // click.
        QTRY_COMPARE(run.focused(), QStringLiteral("createNewVaultButton"));
        run.key(Qt::Key_Space);
        QTRY_VERIFY(qobject_cast<SetupScreen *>(run.shownScreen()));
        // Waiting for the push transition to end keeps geometry and focus checks from reading a
        // view that is still moving.
        QTRY_VERIFY(!run.stackBusy());
        auto *setup = qobject_cast<SetupScreen *>(run.shownScreen());
        QTRY_COMPARE(run.focused(), QStringLiteral("masterPasswordField"));

        // Object names paired with the localized text each control must announce.
        const QList<std::pair<const char *, QString>> names{
            {"masterPasswordField", texts->masterPasswordLabel()},
            {"confirmPasswordField", texts->confirmPasswordLabel()},
            {"saveAndContinueButton", texts->saveAndContinueButton()},
            {"cancelButton", texts->cancelButton()},
        };
        for (const auto &[name, expected] : names)
            QCOMPARE(accessibleName(run.find(name)), expected);
        QCOMPARE(run.find("setupTitle")->property("text").toString(), texts->setupScreenTitle());
        QVERIFY(run.find("masterPasswordField")->property("masked").toBool());

        // An empty field: 47 pixels of blank space instead of the meter.
        QVERIFY(run.item("strengthPlaceholder")->isVisible());
        // The reserved 47-pixel height matches the meter's place, which is why the confirm field's
        // position recorded below must not change once typing shows the meter.
        QCOMPARE(run.item("strengthPlaceholder")->height(), 47.0);
        QVERIFY(!run.item("strengthMeter")->isVisible());

        // Taken before any text exists, to compare with the position after the meter appears.
        const QPointF confirmAt = run.item("confirmPasswordField")->mapToScene(QPointF());
        run.type(QStringLiteral("Pw1"));
        QCOMPARE(setup->password(), QStringLiteral("Pw1"));
        QCOMPARE(run.item("confirmPasswordField")->mapToScene(QPointF()), confirmAt); // nothing moved
        QVERIFY(!run.item("strengthPlaceholder")->isVisible());
        QVERIFY(run.item("strengthMeter")->isVisible());
        // "Pw1" is rated weak, and the bar shows the orange of PasswordUtils.
        QCOMPARE(run.find("strengthLabel")->property("text").toString(), texts->strengthWeak());
        QCOMPARE(run.item("strengthBar")->property("color").value<QColor>(), PasswordUtils::orangeColor);
        // Enter in a field creates nothing.
        run.key(Qt::Key_Return);
        // Tab from the first field lands on the confirm field, the next control in order.
        run.key(Qt::Key_Tab);
        QCOMPARE(run.focused(), QStringLiteral("confirmPasswordField"));
        run.type(QStringLiteral("Pw1"));
        QCOMPARE(setup->confirmPassword(), QStringLiteral("Pw1"));
        // Two rows of dots, each still saying what it is.
        QVERIFY(ViewChecks::shownText(run.item("masterPasswordField"), QStringLiteral("•••")));
        // The clear text is never drawn, only its bullets.
        QVERIFY(!ViewChecks::shownText(run.item("masterPasswordField"), QStringLiteral("Pw1")));
        QVERIFY(ViewChecks::labelShownAboveText(run.item("masterPasswordField"), texts->masterPasswordLabel()));
        QVERIFY(ViewChecks::labelShownAboveText(run.item("confirmPasswordField"), texts->confirmPasswordLabel()));
        // Saving, or refusing with a message, starts while the key is handled.
        run.key(Qt::Key_Return);
        // Because any save or refusal would already have started inside the key handler, checking
        // at once proves that Enter in the confirm field did nothing.
        QVERIFY(!setup->isLoading());
        QVERIFY(run.app.navigator()->messageBar()->history().isEmpty());

        run.key(Qt::Key_Tab);
        QCOMPARE(run.focused(), QStringLiteral("saveAndContinueButton"));
        // Return on the focused button starts the save, and it is loading before the key handler
        // returns.
        run.key(Qt::Key_Return);
        QVERIFY(setup->isLoading());
        QVERIFY(run.item("saveBusyIndicator")->isVisible());
        // Both buttons are disabled while saving, so neither a second save nor a cancel can start
        // mid-derivation.
        QVERIFY(!run.item("saveAndContinueButton")->isEnabled());
        QVERIFY(!run.item("cancelButton")->isEnabled());
        // The disabled button keeps its accessible name.
        QCOMPARE(accessibleName(run.find("saveAndContinueButton")), texts->saveAndContinueButton());

        // The offer, answered "Not Now" from the keyboard.
        QTRY_VERIFY_WITH_TIMEOUT(run.find("enableBiometricsDialog"), 20000);
        // The dialog object may exist before it has finished opening; "opened" waits for the end
        // of that.
        QTRY_VERIFY(run.find("enableBiometricsDialog")->property("opened").toBool());
        QCOMPARE(run.find("enableBiometricsDialog")->property("title").toString(),
                 texts->enableBiometricsDialogTitle());
        QCOMPARE(run.find("enableBiometricsDialogContent")->property("text").toString(),
                 texts->enableBiometricsDialogContent());
        QCOMPARE(accessibleName(run.find("enableBiometricsDialogNotNow")), texts->enableBiometricsDialogNotNow());
        QCOMPARE(accessibleName(run.find("enableBiometricsDialogYesEnable")),
                 texts->enableBiometricsDialogYesEnable());
        // The dialog puts initial focus on the accepting button.
        QTRY_COMPARE(run.focused(), QStringLiteral("enableBiometricsDialogYesEnable"));
        run.key(Qt::Key_Escape); // cannot be dismissed
        // After Escape the dialog is still there.
        QVERIFY(run.find("enableBiometricsDialog"));
        // Backtab moves focus from the accepting button to the declining one.
        run.key(Qt::Key_Backtab);
        QCOMPARE(run.focused(), QStringLiteral("enableBiometricsDialogNotNow"));
        run.key(Qt::Key_Space);

        QTRY_VERIFY(qobject_cast<MyHomePage *>(run.shownScreen()));
        QTRY_VERIFY(!run.find("enableBiometricsDialog"));
        // The setup and welcome screens are gone, so the stack holds only the home page.
        QCOMPARE(run.app.navigator()->screens().size(), 1);
        // Declining the offer never claimed the reader.
        QVERIFY(!m_fprintd.calls().contains(QStringLiteral("Claim")));
    }

    // After the service has unlinked this machine: the reason stays on the
    // welcome screen, with the focus on its close button, until dismissed.
    void unlinkedNoticeStaysUntilDismissed()
    {
        const AppLocalizations *texts = AppLocalizations::of();
        RunningApp run(false);
        QVERIFY(run.window);
        QVERIFY(QTest::qWaitForWindowActive(run.window.get()));
        QVERIFY(run.waitItem(QStringLiteral("createNewVaultButton")));
        // Qualified because RunningApp::item(const char *) hides the driver's own QString
        // overload.
        QVERIFY(!run.AppWindowDriver::item(QStringLiteral("unlinkedNotice")));

        // A fresh WelcomeScreen(true) replacing the whole stack is what brings up the notice,
        // which the plain start did not show.
        run.nav().clearAndShow(std::make_unique<WelcomeScreen>(true));
        QTRY_VERIFY(!run.stackBusy());
        QQuickItem *notice = run.waitItem(QStringLiteral("unlinkedNoticeText"));
        QVERIFY(notice);
        QCOMPARE(notice->property("text").toString(), texts->deviceUnlinkedNotice());
        QTRY_COMPARE(run.focused(), QStringLiteral("dismissNoticeButton"));
        // The focused dismiss button announces the shared close text.
        QCOMPARE(accessibleName(run.window->activeFocusItem()), texts->closeText());

        run.key(Qt::Key_Space);
        QVERIFY(run.waitGone(QStringLiteral("unlinkedNotice")));
        QTRY_COMPARE(run.focused(), QStringLiteral("createNewVaultButton"));
    }

    void unlockByKeyboard()
    {
        // Real derivation and the stored salt, digest and setup flag put the window on the login
        // screen with a password that can really unlock.
        const Vault vault = Vault::derive(QStringLiteral("typed at the keyboard"));
        vault.store();
        const AppLocalizations *texts = AppLocalizations::of();
        RunningApp run(true);
        QVERIFY(run.window);
        QVERIFY(QTest::qWaitForWindowActive(run.window.get()));
        QTRY_VERIFY(qobject_cast<LoginScreen *>(run.shownScreen()));
        auto *login = qobject_cast<LoginScreen *>(run.shownScreen());
        QTRY_COMPARE(run.focused(), QStringLiteral("passwordField"));

        QCOMPARE(run.find("loginTitle")->property("text").toString(), texts->loginScreenTitle());
        QCOMPARE(run.find("masterPasswordHint")->property("text").toString(), texts->masterPasswordHint());
        QCOMPARE(accessibleName(run.find("passwordField")), texts->masterPasswordLabel());
        QCOMPARE(accessibleName(run.find("unlockButton")), texts->unlockButton());
        // The name is checked while the button is hidden, so it is already set when a reader makes
        // it visible.
        QCOMPARE(accessibleName(run.find("biometricButton")), texts->biometricUnlockTooltip());
        // No reader on this bus: no fingerprint button, so Tab goes to unlock.
        QVERIFY(!run.item("biometricButton")->isVisible());
        // With the fingerprint button hidden, Tab from the field goes straight to unlock, and
        // Backtab returns.
        run.key(Qt::Key_Tab);
        QCOMPARE(run.focused(), QStringLiteral("unlockButton"));
        run.key(Qt::Key_Backtab);
        QCOMPARE(run.focused(), QStringLiteral("passwordField"));

        // A wrong password: the message shows and the text is selected, so
        // typing the right one replaces it.
        run.type(QStringLiteral("wrong guess"));
        QVERIFY(ViewChecks::labelShownAboveText(run.item("passwordField"), texts->masterPasswordLabel()));
        run.key(Qt::Key_Return);
        // Checking a wrong password runs the slow key derivation, hence the 20-second limit.
        QTRY_VERIFY_WITH_TIMEOUT(!run.app.navigator()->messageBar()->history().isEmpty(), 20000);
        QCOMPARE(run.app.navigator()->messageBar()->last().text, texts->errorIncorrectMasterPassword());
        QTRY_VERIFY(!login->isLoading());
        QCOMPARE(run.find("passwordField")->property("selectedText").toString(), QStringLiteral("wrong guess"));
        QCOMPARE(run.focused(), QStringLiteral("passwordField"));
        // Clearing the bar makes the final empty-history check cover only the successful unlock.
        run.app.navigator()->messageBar()->clearHistory();

        run.type(vault.password);
        // Typing over the selection leaves only the new password in the field.
        QCOMPARE(login->password(), vault.password);
        run.key(Qt::Key_Return);
        // Loading starts inside the key handler: the busy indicator replaces the unlock button at
        // once.
        QVERIFY(login->isLoading());
        QVERIFY(run.item("loginBusyIndicator")->isVisible());
        QVERIFY(!run.item("unlockButton")->isVisible());

        // The correct password goes through the same slow derivation before the home page appears.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<MyHomePage *>(run.shownScreen()), 20000);
        QCOMPARE(run.app.navigator()->screens().size(), 1);
        QVERIFY(run.app.navigator()->messageBar()->history().isEmpty());
    }

    // The fingerprint prompt: shown by the automatic attempt, closed with
    // its cancel button; the fingerprint button opens it again, Escape closes it.
    void fingerprintPrompt()
    {
        // An empty status list makes the mock reader never report a result, so the prompt stays
        // until it is cancelled.
        QVERIFY2(m_fprintd.startFprintd(QJsonObject{{"statuses", QJsonArray{}}}), qPrintable(m_fprintd.error()));
        // A stored vault that is never unlocked: fixed salt and digest bytes with a default key
        // only need to reach the settings to open the login screen.
        const Vault vault{QStringLiteral("unused"), QByteArray(16, 'x'), VaultKey(), QByteArray(32, 'y')};
        vault.store();
        // With the flag set, the login screen starts a fingerprint attempt on its own.
        setBool(SettingsKeys::isBiometricEnabled, true);
        const AppLocalizations *texts = AppLocalizations::of();
        RunningApp run(true);
        QVERIFY(run.window);
        QVERIFY(QTest::qWaitForWindowActive(run.window.get()));

        QTRY_VERIFY_WITH_TIMEOUT(run.find("biometricPromptDialog"), 10000);
        QTRY_VERIFY(run.find("biometricPromptDialog")->property("opened").toBool());
        QCOMPARE(run.find("biometricPromptReason")->property("text").toString(), texts->biometricPrompt());
        QCOMPARE(accessibleName(run.find("biometricPromptCancel")), texts->cancelText());
        QTRY_COMPARE(run.focused(), QStringLiteral("biometricPromptCancel"));
        // Cancel is pressed only once verification has started, so a Release must follow it.
        QTRY_VERIFY_WITH_TIMEOUT(m_fprintd.calls().contains(QStringLiteral("VerifyStart")), 10000);
        run.key(Qt::Key_Space);
        QTRY_VERIFY(!run.find("biometricPromptDialog"));
        QTRY_VERIFY_WITH_TIMEOUT(m_fprintd.calls().contains(QStringLiteral("Release")), 10000);
        // Cancelling the prompt shows no message.
        QVERIFY(run.app.navigator()->messageBar()->history().isEmpty());

        // The reader is there, so the fingerprint button is, next in Tab order.
        QTRY_VERIFY(run.item("biometricButton")->isVisible());
        // Focus is put back on the field so Tab order can be checked from a known start.
        run.item("passwordField")->forceActiveFocus();
        run.key(Qt::Key_Tab);
        QCOMPARE(run.focused(), QStringLiteral("biometricButton"));
        run.key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(run.find("biometricPromptDialog"), 10000);
        QTRY_VERIFY(run.find("biometricPromptDialog")->property("opened").toBool());
        // The second VerifyStart shows that the button started a new attempt instead of reusing
        // the first.
        QTRY_COMPARE(m_fprintd.calls().count(QStringLiteral("VerifyStart")), 2);
        run.key(Qt::Key_Escape);
        QTRY_VERIFY(!run.find("biometricPromptDialog"));
        // Each of the two attempts gave the reader back.
        QTRY_COMPARE_WITH_TIMEOUT(m_fprintd.calls().count(QStringLiteral("Release")), 2, 10000);
        // Closing the prompt leaves the login screen in place.
        QVERIFY(qobject_cast<LoginScreen *>(run.shownScreen()));
    }
};

// A full GUI application is needed because every test opens a real window.
QTEST_MAIN(TestAccessViews)
#include "tst_access_views.moc"
