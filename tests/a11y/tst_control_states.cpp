// What a screen reader hears of a control's state, read over the real AT-SPI
// bus from the running window: whether a button is usable (and, when not,
// why), and which of a set of choices is the selected one.

#include "a11y/atspi_tree.h"
#include "vault/vault_test_support.h"

#include "app/app_window.h"
#include "app/my_app.h"
#include "crypto/crypto_service.h"
#include "l10n/app_localizations.h"
#include "settings/settings_screen.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/sync_base_url.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Reads, over the AT-SPI bus, whether a screen reader is told that the sync button is usable and
// which auto-lock choice is selected. Each data row names a state to set up, then the role and
// name of one control and the enabled, checked and description values it must report. The test
// function stores any settings the row needs before building the home page, opens settings and the
// auto-lock dialog when asked, then reads the tree through the walker and looks for the control
// among the showing nodes.
Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

namespace {

// Shorthand for the localized strings that the data rows use as expected names and descriptions.
AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// Depth-first search for a visible item with this objectName; a hidden item ends the search of its
// whole subtree, so a matching child under a hidden parent counts as absent.
bool visibleItemNamed(QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return false;
    if (item->objectName() == name)
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem *child) { return visibleItemNamed(child, name); });
}

} // namespace

class TestControlStates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statesOverTheBus_data();
    void statesOverTheBus();

private:
    bool waitForItem(const char *objectName);

    // One random key for the whole run, used both to encrypt the stored token and to open each
    // home page and settings screen.
    VaultKey m_key = randomVaultKey();
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestControlStates::initTestCase()
{
    // Fails the whole run early, with the hint, when accessibility is not forced on, since the
    // walker would then have no tree to read.
    QVERIFY2(qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), "run with NEEDS atspi");
    registerQmlSingletons();
    // A linked vault syncs after each load: to a port where nobody answers.
    setSyncBaseUrlForTests(QUrl(QStringLiteral("http://127.0.0.1:9")));
}

void TestControlStates::init()
{
    // Both the database and the settings are cleared for each row, so a token or auto-lock value
    // stored by an earlier row cannot change what this row hears.
    await(db().closeAndDeleteDatabase());
    await(SettingsStore::instance().clear());
    m_app = std::make_unique<MyApp>(false);
    m_app->start();
    m_engine = std::make_unique<QQmlEngine>();
    m_window = createAppWindow(*m_engine, m_app.get());
    QVERIFY(m_window);
    showCentred(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestControlStates::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_engine.reset();
    m_app.reset();
}

// Searches from the content item's parent when there is one, so items outside the page content are
// found too; waits up to 5 s for the item, then 400 ms more so the tree is read after the
// transition.
bool TestControlStates::waitForItem(const char *objectName)
{
    QQuickItem *root = m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                              : m_window->contentItem();
    const auto opened = [&] { return visibleItemNamed(root, QString::fromLatin1(objectName)); };
    if (!QTest::qWaitFor(opened, 5000))
        return false;
    QTest::qWait(400); // the opening transition
    return true;
}

void TestControlStates::statesOverTheBus_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("description");

    // Not linked yet: reachable, heard as unavailable, and told why.
    QTest::newRow("sync, not linked") << "home" << "push button" << texts()->syncButtonTooltip() << false << false
                                      << texts()->syncNeedsTokenTooltip();
    // Storing a token and a device id before the page is built makes the same button enabled, with
    // an empty description.
    QTest::newRow("sync, linked") << "home linked" << "push button" << texts()->syncButtonTooltip() << true
                                  << false << "";
    // The stored idle time (3 minutes) is the selected choice.
    QTest::newRow("auto-lock, current") << "auto-lock" << "radio button" << texts()->threeMinute() << true << true
                                        << "";
    // One row per other choice, each expecting not checked, so across the rows only the 3-minute
    // choice may be checked.
    for (const QString &other : {texts()->never(), texts()->oneMinute(), texts()->fiveMinute(), texts()->tenMinute()})
        QTest::addRow("auto-lock, %s", qPrintable(other)) << "auto-lock" << "radio button" << other << true << false
                                                          << "";
}

void TestControlStates::statesOverTheBus()
{
    QFETCH(QString, state);
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(QString, description);

    // Settings are written before the home page is created, so the page can read them as it loads.
    if (state == QLatin1String("home linked")) {
        QVERIFY(await(SettingsStore::instance().setString(QLatin1String(SettingsKeys::apiToken),
                                                          CryptoService::encryptNow(QStringLiteral("tok"), m_key))));
        QVERIFY(await(SettingsStore::instance().setString(QLatin1String(SettingsKeys::deviceId), QStringLiteral("d"))));
    }
    if (state == QLatin1String("auto-lock"))
        QVERIFY(await(SettingsStore::instance().setInt(QLatin1String(SettingsKeys::autoLockMinutes), 3)));
    Navigator &nav = *m_app->navigator();
    auto *home = static_cast<MyHomePage *>(nav.clearAndShow(std::make_unique<MyHomePage>(m_key)));
    QVERIFY(QTest::qWaitFor([&] { return !home->isLoading(); }, 10'000));
    QVERIFY(waitForItem("addButton"));
    if (state == QLatin1String("auto-lock")) {
        auto *settings = static_cast<SettingsScreen *>(nav.push(std::make_unique<SettingsScreen>(m_key)));
        QVERIFY(waitForItem("closeVaultRow"));
        // The dialog is opened only after the screen holds the stored value 3, so the matching
        // choice can start checked.
        QVERIFY(QTest::qWaitFor([&] { return settings->autoLockMinutes() == 3; }));
        settings->showAutoLockDialog();
        QVERIFY(waitForItem("autoLockChoice10"));
    }

    QString error;
    // readTree keeps this event loop turning while the walker runs, so the window can answer the
    // walker's bus calls.
    const std::optional<Atspi::Node> tree = Atspi::readTree(&error);
    QVERIFY2(tree, qPrintable(error));
    const QList<Atspi::Node> nodes = Atspi::showing(*tree);
    QStringList heard;
    const Atspi::Node *found = nullptr;
    // heard lists every showing control for the failure message; if several nodes match the role
    // and name, the last one is checked.
    for (const Atspi::Node &node : nodes) {
        if (Atspi::isControl(node))
            heard << node.toString();
        if (node.role == role && node.name == name)
            found = &node;
    }
    QVERIFY2(found, qPrintable(QStringLiteral("not heard: %1 \"%2\"\n  %3").arg(role, name, heard.join("\n  "))));
    QVERIFY2(found->focusable, "the keyboard cannot reach it");
    QCOMPARE(found->enabled, enabled);
    QCOMPARE(found->checked, checked);
    QCOMPARE(found->description, description);
}

QTEST_MAIN(TestControlStates)
#include "tst_control_states.moc"
