// The settings and category screens in the real application window, from
// the keyboard alone: Tab reaches every row in order with a visible ring,
// Space, Return and Enter press a row, and every dialog they open works
// without a pointer. The real settings file and vault database; a private
// system bus without fprintd, so identity checks fall back to the master
// password.

#include "access/access_test_support.h"
#include "access/fprintd_mock_bus.h"
#include "app/app_window_driver.h"
#include "app/view_checks.h"
#include "storage/database_test_support.h"
#include "vault/vault_test_support.h"

#include "access/login_screen.h"
#include "app/auto_lock_service.h"
#include "app/message_bar.h"
#include "l10n/app_localizations.h"
#include "settings/manage_categories_screen.h"
#include "settings/settings_screen.h"
#include "storage/settings_store.h"
#include "vault/home_page.h"

#include <QQuickStyle>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

using namespace AccessTest;
using namespace ViewChecks;

namespace {

// Typed one key at a time, so plain ASCII.
const QString masterPassword = QStringLiteral("correct horse battery");

AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// The ring a shared control or row draws while it has the keyboard focus.
bool ringShown(QQuickItem *control)
{
    const auto children = control ? control->childItems() : QList<QQuickItem *>{};
    return std::any_of(children.begin(), children.end(), [](QQuickItem *child) {
        return child->objectName() == QLatin1String("focusRing") && child->isVisible();
    });
}

// The window with the home screen and the settings screen above it.
struct SettingsWindow : AppWindowDriver
{
    explicit SettingsWindow(const VaultKey &key)
        : AppWindowDriver(true)
    {
        nav().clearAndShow(std::make_unique<MyHomePage>(key));
        AutoLockService::instance().vaultOpened();
        settings = static_cast<SettingsScreen *>(nav().push(std::make_unique<SettingsScreen>(key)));
    }
    bool ready() { return exposed() && waitItem(QStringLiteral("closeVaultRow")) && waitFocus(QStringLiteral("lockRow")); }
    void focusRow(const char *name) { item(QString::fromLatin1(name))->forceActiveFocus(Qt::TabFocusReason); }
    QString lastBar() { return nav().messageBar()->last().text; }

    QPointer<SettingsScreen> settings;
};

} // namespace

class TestSettingsViews : public QObject
{
    Q_OBJECT

private:
    FprintdMockBus m_bus;
    Vault m_vault;

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QmlWarnings::record();
        QVERIFY2(m_bus.startBus(), qPrintable(m_bus.error()));
        m_vault = Vault::derive(masterPassword);
    }

    void init()
    {
        clearSettings();
        await(db().closeAndDeleteDatabase());
        m_vault.store();
        AutoLockService::instance().resetForTests();
        QmlWarnings::list().clear();
    }

    void cleanup() { QCOMPARE(QmlWarnings::list(), QStringList()); }

    // Tab runs through every enabled row in order and on round to the back
    // button; each shows the focus ring while it has the focus.
    void tabReachesEveryRowInOrder()
    {
        SettingsWindow w(m_vault.key);
        QVERIFY(w.ready());
        QStringList order{QStringLiteral("manageCategoriesRow")};
        if (w.item(QStringLiteral("syncTokenRow"))->isEnabled())
            order << QStringLiteral("syncTokenRow");
        order << QStringLiteral("importRow") << QStringLiteral("exportRow") << QStringLiteral("autoLockRow")
              << QStringLiteral("closeVaultRow") << QStringLiteral("backButton") << QStringLiteral("lockRow");
        for (const QString &name : std::as_const(order)) {
            w.press(Qt::Key_Tab);
            QCOMPARE(w.focusName(), name);
            QVERIFY2(ringShown(w.window->activeFocusItem()), qPrintable(name + " shows no focus ring"));
        }
        w.press(Qt::Key_Backtab);
        QCOMPARE(w.focusName(), QStringLiteral("backButton"));
    }

    void rowsWorkWithSpaceAndEnter_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("pressed");
        for (const char *row : {"lockRow", "manageCategoriesRow", "autoLockRow", "closeVaultRow"}) {
            QTest::addRow("%s space", row) << QString::fromLatin1(row) << int(Qt::Key_Space);
            QTest::addRow("%s return", row) << QString::fromLatin1(row) << int(Qt::Key_Return);
            QTest::addRow("%s enter", row) << QString::fromLatin1(row) << int(Qt::Key_Enter);
        }
    }

    // The key presses the row, and what it opens answers the same key.
    void rowsWorkWithSpaceAndEnter()
    {
        QFETCH(QString, row);
        QFETCH(int, pressed);
        const auto press = Qt::Key(pressed);
        SettingsWindow w(m_vault.key);
        QVERIFY(w.ready());
        w.item(row)->forceActiveFocus(Qt::TabFocusReason);
        w.press(press);

        if (row == QLatin1String("lockRow")) {
            // The unlock screen alone: no way back to the vault.
            QVERIFY(QTest::qWaitFor([&] { return w.nav().screens().size() == 1 && w.nav().top<LoginScreen>(); }));
            QVERIFY(w.waitItem(QStringLiteral("unlockButton")));
            QVERIFY(!w.settings);
        } else if (row == QLatin1String("manageCategoriesRow")) {
            QVERIFY(QTest::qWaitFor([&] { return w.nav().top<ManageCategoriesScreen>() != nullptr; }));
            QVERIFY(w.waitItem(QStringLiteral("categoriesTitle")));
            QVERIFY(w.waitFocus(QStringLiteral("backButton")));
        } else if (row == QLatin1String("autoLockRow")) {
            // The focus starts on the current choice (5 minutes when none
            // was stored), which alone is marked.
            QVERIFY(w.waitItem(QStringLiteral("autoLockChoice10")));
            QCOMPARE(w.focusName(), QStringLiteral("autoLockChoice5"));
            for (const int minutes : {0, 1, 3, 5, 10}) {
                QQuickItem *choice = w.item(QStringLiteral("autoLockChoice%1").arg(minutes));
                QCOMPARE(choice->property("checked").toBool(), minutes == 5);
            }
            w.press(Qt::Key_Backtab);
            w.press(Qt::Key_Backtab);
            QCOMPARE(w.focusName(), QStringLiteral("autoLockChoice1"));
            w.press(press);
            QVERIFY(w.waitGone(QStringLiteral("autoLockChoice1")));
            // The row says so at once, and the choice is stored.
            const QString after = texts()->settingsAutoLockSubtitleAfter(1);
            QVERIFY(QTest::qWaitFor([&] { return shownText(w.item(QStringLiteral("autoLockRow")), after); }));
            QCOMPARE(SettingsStore::instance().getInt(key(SettingsKeys::autoLockMinutes)), std::optional<int>(1));
            // Opened again, the new choice is the marked and focused one.
            w.item(row)->forceActiveFocus(Qt::TabFocusReason);
            w.press(press);
            QVERIFY(w.waitItem(QStringLiteral("autoLockChoice10")));
            QCOMPARE(w.focusName(), QStringLiteral("autoLockChoice1"));
            QVERIFY(w.item(QStringLiteral("autoLockChoice1"))->property("checked").toBool());
            QVERIFY(!w.item(QStringLiteral("autoLockChoice5"))->property("checked").toBool());
            w.press(Qt::Key_Escape);
            QVERIFY(w.waitGone(QStringLiteral("autoLockChoice1")));
        } else {
            QVERIFY(w.waitItem(QStringLiteral("closeAndWipeButton")));
            QCOMPARE(w.focusName(), QStringLiteral("cancelButton"));
            w.press(press);
            QVERIFY(w.waitGone(QStringLiteral("closeAndWipeButton")));
            QCOMPARE(w.nav().top<SettingsScreen>(), w.settings.data());
            QCOMPARE(settingsOnDisk().value(key(SettingsKeys::isSetupComplete)).toBool(), true);
        }
    }

    void backReturnsTheFocusToTheRow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("shown");  // an item of the screen the row opens
        QTest::addColumn<QString>("back");   // its way back
        QTest::newRow("import") << "importRow" << "selectCsvFileButton" << "importBackButton";
        QTest::newRow("categories") << "manageCategoriesRow" << "categoriesTitle" << "backButton";
    }

    // Back from the screen a row opened, the keyboard is on that row again
    // (not lost with the screen that went).
    void backReturnsTheFocusToTheRow()
    {
        QFETCH(QString, row);
        QFETCH(QString, shown);
        QFETCH(QString, back);
        SettingsWindow w(m_vault.key);
        QVERIFY(w.ready());
        QVERIFY(QTest::qWaitFor([&] { return w.item(row)->isEnabled(); }, 10'000));
        w.item(row)->forceActiveFocus(Qt::TabFocusReason);
        w.press(Qt::Key_Return);
        QVERIFY(w.waitItem(shown));
        QVERIFY(QTest::qWaitFor([&] { return w.nav().top<SettingsScreen>() == nullptr; }));
        w.item(back)->forceActiveFocus(Qt::TabFocusReason);
        w.press(Qt::Key_Space);
        QVERIFY(QTest::qWaitFor([&] { return w.nav().top<SettingsScreen>() == w.settings.data(); }));
        QVERIFY(w.waitGone(shown));
        QVERIFY(w.waitFocus(row));
    }

    // The export's password dialog: a wrong password is refused, Enter
    // confirms the right one and leads to the warning, and Cancel ends
    // it with nothing exported.
    void exportPasswordDialogByKeyboard()
    {
        SettingsWindow w(m_vault.key);
        QVERIFY(w.ready());
        const QString field = QStringLiteral("masterPasswordField");

        w.focusRow("exportRow");
        w.press(Qt::Key_Return);
        QVERIFY(w.waitItem(field));
        QVERIFY(w.waitFocus(field));
        w.type(QStringLiteral("not it"));
        w.press(Qt::Key_Return);
        QVERIFY(w.waitGone(field));
        QVERIFY(QTest::qWaitFor([&] { return w.lastBar() == texts()->dialogIncorrectMasterPassword(); }, 20'000));
        QCOMPARE(w.nav().messageBar()->last().kind, MessageBar::Error);

        w.focusRow("exportRow");
        w.press(Qt::Key_Space);
        QVERIFY(w.waitFocus(field));
        w.type(masterPassword);
        w.press(Qt::Key_Enter);
        QVERIFY(w.waitItem(QStringLiteral("understoodExportButton")));
        QCOMPARE(w.focusName(), QStringLiteral("cancelButton"));
        w.press(Qt::Key_Space);
        QVERIFY(w.waitGone(QStringLiteral("understoodExportButton")));
        QVERIFY(QTest::qWaitFor([&] { return !w.settings->isExporting(); }));

        w.nav().messageBar()->clearHistory();
        w.focusRow("exportRow");
        w.press(Qt::Key_Enter);
        QVERIFY(w.waitFocus(field));
        w.type(masterPassword);
        w.press(Qt::Key_Tab);
        QCOMPARE(w.focusName(), QStringLiteral("cancelButton"));
        QCOMPARE(w.window->activeFocusItem()->property("text").toString(), texts()->cancelText());
        w.press(Qt::Key_Return);
        QVERIFY(w.waitGone(field));
        QVERIFY(QTest::qWaitFor([&] { return !w.lastBar().isEmpty(); }));
        QCOMPARE(w.lastBar(), texts()->dialogIncorrectMasterPassword());
        QVERIFY(!w.item(QStringLiteral("understoodExportButton")));
    }

    // Categories: Tab walks each row's rename and delete buttons in order;
    // rename and delete are done from the keyboard.
    void categoriesByKeyboard()
    {
        // Ids that are neither the sorted rows (home 0, Work 1) nor the rows
        // counted from 1: a row taken for an id renames or deletes the wrong
        // category, or a deleted one.
        await(db().deleteCategory(addCategory(m_vault.key, QStringLiteral("Gone"))));
        const qint64 home = addCategory(m_vault.key, QStringLiteral("home"));
        const qint64 work = addCategory(m_vault.key, QStringLiteral("Work"));
        QVERIFY(home >= 2 && work >= 3);
        SettingsWindow w(m_vault.key);
        QVERIFY(w.ready());
        auto *categories = static_cast<ManageCategoriesScreen *>(
            w.nav().push(std::make_unique<ManageCategoriesScreen>(m_vault.key)));
        QVERIFY(QTest::qWaitFor([&] { return categories->categoryRows().size() == 2; }, 10'000));
        QVERIFY(w.waitFocus(QStringLiteral("backButton")));
        const auto focusedName = [&] { return w.window->activeFocusItem()->property("accessibleName").toString(); };

        const QStringList order{texts()->renameTooltip() + QStringLiteral(" home"),
                                texts()->deleteText() + QStringLiteral(" home"),
                                texts()->renameTooltip() + QStringLiteral(" Work")};
        for (const QString &name : order) {
            w.press(Qt::Key_Tab);
            QCOMPARE(focusedName(), name);
            QVERIFY2(ringShown(w.window->activeFocusItem()), qPrintable(name + " shows no focus ring"));
        }

        w.press(Qt::Key_Space);
        const QString field = QStringLiteral("categoryNameField");
        QVERIFY(w.waitItem(field));
        QCOMPARE(w.focusName(), field);
        QCOMPARE(w.item(field)->property("text").toString(), QStringLiteral("Work"));
        w.press(Qt::Key_A, Qt::ControlModifier);
        w.type(QStringLiteral("Jobs"));
        w.press(Qt::Key_Return);
        QVERIFY(w.waitGone(field));
        QVERIFY(QTest::qWaitFor([&] { return shownText(w.window->contentItem(), QStringLiteral("Jobs")); }, 10'000));

        // The list was reloaded: the focus starts again from the top.
        w.item(QStringLiteral("backButton"))->forceActiveFocus(Qt::TabFocusReason);
        w.press(Qt::Key_Tab);
        w.press(Qt::Key_Tab);
        QCOMPARE(focusedName(), texts()->deleteText() + QStringLiteral(" home"));
        w.press(Qt::Key_Return);
        QVERIFY(w.waitItem(QStringLiteral("confirmDeleteButton")));
        QCOMPARE(w.focusName(), QStringLiteral("cancelButton"));
        w.press(Qt::Key_Tab);
        QCOMPARE(w.focusName(), QStringLiteral("confirmDeleteButton"));
        w.press(Qt::Key_Enter);
        QVERIFY(w.waitGone(QStringLiteral("confirmDeleteButton")));
        QVERIFY(QTest::qWaitFor([&] { return categories->categoryRows().size() == 1; }, 10'000));
        QVERIFY(QTest::qWaitFor([&] { return !shownText(w.window->contentItem(), QStringLiteral("home")); }));
        QVERIFY(shownText(w.window->contentItem(), QStringLiteral("Jobs")));
    }
};

QTEST_MAIN(TestSettingsViews)
#include "tst_settings_views.moc"
