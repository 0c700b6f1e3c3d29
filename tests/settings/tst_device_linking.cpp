// Linking this device from the settings screen's token row, against the real
// quarnel-sync-server on 127.0.0.1 over HTTPS (its throw-away CA trusted by
// this process only) and the real settings file. Where the request must be
// held in flight (the screen going meanwhile, the dialog's connecting state),
// a scripted endpoint on 127.0.0.1 answers instead.

#include "access/access_test_support.h"
#include "app/view_checks.h"
#include "storage/database_test_support.h"
#include "support/sync_server_process.h"
#include "sync/http_endpoint.h"
#include "sync/sync_test_support.h"

#include "app/app_window.h"
#include "app/message_bar.h"
#include "app/my_app.h"
#include "app/navigator.h"
#include "app/welcome_screen.h"
#include "l10n/app_localizations.h"
#include "settings/api_token_dialog.h"
#include "settings/settings_screen.h"
#include "sync/api_service.h"
#include "sync/sync_base_url.h"

#include <QAccessible>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <nlohmann/json.hpp>

Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

using namespace AccessTest;

namespace {

const QString identityMessage =
    QStringLiteral("🔒 Could not verify your identity. Please ensure your credentials are correct and try again.");
const QString otherVaultMessage =
    QStringLiteral("🤔 This device cannot be added. It may already be associated with an account.");
const QByteArray registerPath = "/quarnelvault/api/device/register";

AppLocalizations *texts()
{
    return AppLocalizations::of();
}

int registrationsSeenBy(const SyncServerProcess &server)
{
    return int(server.log().count("path=" + registerPath));
}

QString settingsFileText()
{
    QFile file(SettingsStore::instance().filePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A closed port on 127.0.0.1: connections to it are refused.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The settings screen alone on a navigator, after its loads.
struct LinkingFixture
{
    explicit LinkingFixture(const VaultKey &key) { settings = nav.push(std::make_unique<SettingsScreen>(key)); }
    bool waitLoaded()
    {
        return QTest::qWaitFor([this] { return settings && !settings->isTokenLoading(); }, 10'000);
    }
    ApiTokenDialog *openDialog()
    {
        settings->openApiTokenDialog();
        return nav.topDialog<ApiTokenDialog>();
    }
    bool waitLinked()
    {
        return QTest::qWaitFor([this] { return !settings || !settings->isConnecting(); }, 30'000);
    }
    MessageBar::Shown lastBar() const { return nav.messageBar()->last(); }

    Navigator nav;
    QPointer<SettingsScreen> settings;
};

} // namespace

class TestDeviceLinking : public QObject
{
    Q_OBJECT

private:
    SyncServerProcess m_server;
    Vault m_vault;
    QString m_deviceId;
    int m_accounts = 0;

    QString newAccount() { return m_server.createAccount(QStringLiteral("acct%1").arg(++m_accounts)); }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
        QSslConfiguration::setDefaultConfiguration(m_server.sslConfiguration());
        m_vault = Vault::derive(QStringLiteral("linking 🔗 password"));
    }

    void init()
    {
        clearSettings();
        m_vault.store();
        // Another device each time: the server keeps what it registered.
        m_deviceId = QString::fromLatin1(CryptoService::generateSalt().toBase64());
        setString(SettingsKeys::deviceId, m_deviceId);
        setSyncBaseUrlForTests(m_server.baseUrl());
    }

    void cleanup()
    {
        setSyncBaseUrlForTests(QUrl());
        AppLocalizations::setCurrent(nullptr);
    }

    void linkingRegistersThenStoresTheTokenEncrypted_data();
    void linkingRegistersThenStoresTheTokenEncrypted();
    void failedLinkingStoresNothing_data();
    void failedLinkingStoresNothing();
    void screenGoneDuringRegistration();
    void tokenDialogViewFollowsTheConnectingFlag();
};

// The name the service lists is sent in the device's language.
void TestDeviceLinking::linkingRegistersThenStoresTheTokenEncrypted_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("deviceName");
    QTest::newRow("en") << "en" << "Main Device (Linux)";
    QTest::newRow("es") << "es" << "Dispositivo Principal (Linux)";
}

void TestDeviceLinking::linkingRegistersThenStoresTheTokenEncrypted()
{
    QFETCH(QString, language);
    QFETCH(QString, deviceName);
    AppLocalizations::setCurrent(lookupAppLocalizations(QLocale(language)));
    const int registrationsBefore = registrationsSeenBy(m_server);
    const QString token = newAccount();
    QVERIFY(!token.isEmpty());
    {
        LinkingFixture f(m_vault.key);
        QVERIFY(f.waitLoaded());
        QCOMPARE(f.settings->syncTokenSubtitle(), texts()->settingsSyncTokenSubtitleNotConfigured());

        ApiTokenDialog *dialog = f.openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->token(), QString());
        dialog->setToken(token);
        dialog->connectAndSave();
        QVERIFY(f.settings->isConnecting());
        QVERIFY(dialog->isConnecting());
        dialog->connectAndSave(); // a second press while linking is ignored
        dialog->cancel();         // and cancel is off
        QVERIFY(f.waitLinked());

        QCOMPARE(f.nav.topDialog<ApiTokenDialog>(), nullptr);
        QCOMPARE(f.lastBar().text, texts()->cloudConnectSuccessMessage());
        QCOMPARE(f.lastBar().kind, MessageBar::Success);
        QCOMPARE(f.settings->syncTokenSubtitle(),
                 texts()->settingsSyncTokenSubtitleSyncsWith(m_server.baseUrl().toString()));
        QCOMPARE(registrationsSeenBy(m_server), registrationsBefore + 1);
        const QString devices = m_server.listDevices(QStringLiteral("acct%1").arg(m_accounts));
        QVERIFY2(devices.contains(m_deviceId) && devices.contains(deviceName),
                 qPrintable(devices));
    }

    // Kept encrypted under the vault key, never in the clear.
    const QString stored = settingsOnDisk().value(key(SettingsKeys::apiToken)).toString();
    QVERIFY(!stored.isEmpty());
    QVERIFY(stored != token);
    QVERIFY(!settingsFileText().contains(token));
    QCOMPARE(CryptoService::decryptNow(stored, m_vault.key), token);

    // Opened again (from the file): loading, then saved, and the dialog shows
    // the stored token.
    SettingsStore::resetInstanceForTests();
    QCOMPARE(SettingsScreen(m_vault.key).syncTokenSubtitle(), texts()->settingsSyncTokenSubtitleLoading());
    LinkingFixture again(m_vault.key);
    QVERIFY(again.waitLoaded());
    QCOMPARE(again.settings->syncTokenSubtitle(),
             texts()->settingsSyncTokenSubtitleSyncsWith(m_server.baseUrl().toString()));
    ApiTokenDialog *reopened = again.openDialog();
    QVERIFY(reopened);
    QCOMPARE(reopened->token(), token);
}

void TestDeviceLinking::failedLinkingStoresNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown token (2001)") << "unknown token" << identityMessage;
    QTest::newRow("account of another vault (5002)") << "other vault" << otherVaultMessage;
    QTest::newRow("server down") << "down" << "Connection refused";
    QTest::newRow("no device id stored") << "no device id"
                                         << QStringLiteral("Exception: ") + texts()->missingConfigData();
}

void TestDeviceLinking::failedLinkingStoresNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString token = newAccount();
    if (kind == "unknown token")
        token = QStringLiteral("not-a-token-of-this-server");
    if (kind == "other vault") {
        // The account already belongs to a vault with another password.
        const Vault other = Vault::derive(QStringLiteral("someone else's"));
        const OrderedJson record = ApiService::registrationRecord(
            QStringLiteral("b3RoZXItZGV2aWNlLW9mLXRoZS1vdGhlci12YXVsdCE="), QString::fromLatin1(other.salt.toBase64()),
            QString::fromLatin1(other.digest.toBase64()), QStringLiteral("Other"), QStringLiteral("Linux"));
        QCOMPARE(failureOf(ApiService().registerDevice(token, record)), QString());
    }
    if (kind == "down")
        setSyncBaseUrlForTests(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(closedPort())));
    if (kind == "no device id") {
        clearSettings();
        m_vault.store();
    }
    const int registrationsBefore = registrationsSeenBy(m_server);

    LinkingFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    ApiTokenDialog *dialog = f.openDialog();
    QVERIFY(dialog);
    dialog->setToken(token);
    dialog->connectAndSave();
    QVERIFY(f.waitLinked());

    QCOMPARE(f.lastBar().text, texts()->cloudConnectErrorMessage(reason));
    QCOMPARE(f.lastBar().kind, MessageBar::Error);
    QVERIFY(!f.lastBar().text.contains(token));
    // The dialog stays open with the text as typed, ready to try again.
    QCOMPARE(f.nav.topDialog<ApiTokenDialog>(), dialog);
    QCOMPARE(dialog->token(), token);
    QVERIFY(!dialog->isConnecting());
    // Refused because the account holds another vault: the dialog says how a
    // second machine joins one.
    QCOMPARE(dialog->showsSecondMachineHint(), kind == "other vault");
    QCOMPARE(f.settings->syncTokenSubtitle(), texts()->settingsSyncTokenSubtitleNotConfigured());
    QVERIFY(!SettingsStore::instance().contains(key(SettingsKeys::apiToken)));
    QVERIFY(!settingsOnDisk().contains(key(SettingsKeys::apiToken)));
    if (kind == "no device id")
        QCOMPARE(registrationsSeenBy(m_server), registrationsBefore); // the service was not contacted
}

void TestDeviceLinking::screenGoneDuringRegistration()
{
    HttpEndpoint endpoint;
    endpoint.setReplyFor(registerPath, 200, "application/json", R"({"status":"registered"})");
    endpoint.hold();
    setSyncBaseUrlForTests(endpoint.baseUrl());

    LinkingFixture f(m_vault.key);
    QVERIFY(f.waitLoaded());
    ApiTokenDialog *dialog = f.openDialog();
    QVERIFY(dialog);
    dialog->setToken(QStringLiteral("tok-held"));
    // Held here, so that the test can wait for the linking to end.
    auto linking = f.settings->_connectAndSaveToken(dialog->token());
    QVERIFY(QTest::qWaitFor([&] { return !endpoint.requestsTo(registerPath).isEmpty(); }, 10'000));

    // A lock removes every screen and dialog while the service is asked.
    f.nav.clearAndShow(std::make_unique<WelcomeScreen>());
    QVERIFY(QTest::qWaitFor([&] { return f.settings.isNull(); }, 5000));
    f.nav.messageBar()->clearHistory();
    endpoint.release();

    // The service accepted the device, so the token is kept; the gone
    // screen is neither touched nor reported on.
    QCoro::waitFor(linking);
    QVERIFY(SettingsStore::instance().contains(key(SettingsKeys::apiToken)));
    QCOMPARE(CryptoService::decryptNow(*SettingsStore::instance().getString(key(SettingsKeys::apiToken)), m_vault.key),
             QStringLiteral("tok-held"));
    QVERIFY(f.nav.messageBar()->history().isEmpty());
    QVERIFY(f.nav.top<WelcomeScreen>());
}

void TestDeviceLinking::tokenDialogViewFollowsTheConnectingFlag()
{
    QQmlEngine engine;
    MyApp app(true);
    app.start();
    std::unique_ptr<QQuickWindow> window(createAppWindow(engine, &app));
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QStringList connected;
    QPointer<ApiTokenDialog> dialog;
    ApiTokenDialog::ConnectAction connect = [&](const QString &token) {
        connected << token;
        dialog->setConnecting(true); // as the settings screen does while linking
    };
    auto made = std::make_unique<ApiTokenDialog>(QString(), std::move(connect), false);
    dialog = made.get();
    auto answer = app.navigator()->showDialog(std::move(made));

    const auto item = [&](const char *name) -> QQuickItem * {
        return qobject_cast<QQuickItem *>(findNamed(window->contentItem(), QString::fromLatin1(name)));
    };
    const auto shown = [&](const char *name) { return ViewChecks::shownToTheEye(item(name)); };
    QVERIFY(QTest::qWaitFor([&] { return shown("apiTokenField"); }, 5000));
    QTest::qWait(300); // the opening transition
    QQuickItem *field = item("apiTokenField");
    // A secret: masked, announced by its label, the hint shown while empty.
    QCOMPARE(field->property("masked").toBool(), true);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), texts()->dialogApiTokenLabel());
    QCOMPARE(field->property("placeholderText").toString(), texts()->dialogApiTokenHint());
    QVERIFY(field->hasActiveFocus());
    for (const char c : QByteArrayLiteral("tok typed "))
        QTest::keyClick(window.get(), c);
    QCOMPARE(dialog->token(), QStringLiteral("tok typed "));

    // Enter connects with the text exactly as typed.
    QTest::keyClick(window.get(), Qt::Key_Return);
    QCOMPARE(connected, QStringList{QStringLiteral("tok typed ")});
    QVERIFY(QTest::qWaitFor([&] { return shown("connectingIndicator"); }, 5000));
    QVERIFY(!shown("connectButton"));
    QVERIFY(!item("cancelButton")->isEnabled());
    QVERIFY(field->property("readOnly").toBool());
    QTest::keyClick(window.get(), Qt::Key_Return);
    QCOMPARE(connected.size(), 1); // no second linking while one runs

    // A failure: the dialog takes input again, with the text kept.
    dialog->setConnecting(false);
    QVERIFY(QTest::qWaitFor([&] { return shown("connectButton") && item("cancelButton")->isEnabled(); }, 5000));
    QVERIFY(!field->property("readOnly").toBool());
    QCOMPARE(field->property("text").toString(), QStringLiteral("tok typed "));
    // Refused as a second vault of the account: the way out stays readable.
    QVERIFY(!shown("secondMachineHint"));
    dialog->setShowsSecondMachineHint(true);
    QVERIFY(QTest::qWaitFor([&] { return shown("secondMachineHint"); }, 5000));
    QCOMPARE(item("secondMachineHint")->property("text").toString(), texts()->linkSecondDeviceHint());

    QQuickItem *reveal = item("showHideTokenButton");
    QVERIFY(reveal);
    QVERIFY(!QAccessible::queryAccessibleInterface(reveal)->text(QAccessible::Name).isEmpty());
    QVERIFY(QQuickTest::qWaitForPolish(window.get()));
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      reveal->mapToScene(QPointF(reveal->width() / 2, reveal->height() / 2)).toPoint());
    QCOMPARE(field->property("masked").toBool(), false);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isShown(); }, 5000));
}

QTEST_MAIN(TestDeviceLinking)
#include "tst_device_linking.moc"
