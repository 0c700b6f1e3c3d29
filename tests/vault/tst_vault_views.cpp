// The vault views in the real application window: they load without QML
// warnings, their main controls are found by name and work with the mouse
// and the keyboard, and every control carries an accessible name.

#include "vault_test_support.h"

#include "app/view_checks.h"
#include "sync/http_endpoint.h"

#include "app/app_window.h"
#include "app/quick_item_search.h"
#include "app/message_bar.h"
#include "app/my_app.h"
#include "l10n/app_localizations.h"
#include "sync/sync_base_url.h"
#include "vault/add_options_sheet.h"
#include "vault/clipboard_manager.h"
#include "vault/delete_confirmation_dialog.h"
#include "vault/new_category_dialog.h"
#include "vault/password_details_dialog.h"
#include "vault/password_form_dialog.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMimeData>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Drives the vault's home page and its dialogs in a real window, with mouse clicks, key presses,
// wheel events and screen grabs, and checks what the QML items then show. ViewFixture builds the
// app and window, puts a MyHomePage for one key on the navigator, and finds items by object name,
// so each test seeds the database first and builds the fixture second. init removes the database
// before every test function and turns any warning into a failure. Most checks read QML properties
// through prop, and they read dialog state through the navigator's dialog stack and message bar.
Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

using namespace ViewChecks;
using namespace QuickItemSearch;

namespace {

// Shortcut to the shared localizations, so expected texts follow the current language rather than
// fixed strings.
AppLocalizations *texts()
{
    return AppLocalizations::of();
}

// A null item gives an invalid QVariant, so a missing item reads as 0, false or an empty string
// and fails the comparison instead of crashing the test.
QVariant prop(QQuickItem *item, const char *name)
{
    return item ? item->property(name) : QVariant();
}

// Maps the item's centre into scene coordinates and rounds it to whole pixels, the form QTest
// mouse events on the window take.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Owns one running app with its window and home page for the test's vault key. Tests must add
// their entries with the same key before building it, because the home page starts loading in the
// constructor.
class ViewFixture
{
public:
    // The default key is fresh and random, so a test that passes none sees an empty vault. If
    // createAppWindow fails, window and home stay null and ready() reports false.
    explicit ViewFixture(VaultKey key = randomVaultKey())
        : key(std::move(key))
        , app(false)
    {
        app.start();
        window = createAppWindow(engine, &app);
        if (!window)
            return;
        window->show();
        // The navigator takes ownership of the new page; the raw pointer it returns is kept as
        // home for direct calls on the page.
        home = static_cast<MyHomePage *>(app.navigator()->clearAndShow(std::make_unique<MyHomePage>(this->key)));
    }
    // The window is deleted in the destructor body, so it goes before the members app and engine
    // are destroyed.
    ~ViewFixture() { delete window; }

    bool ready()
    {
        // The && chain stops at a null window before home is touched. Readiness means loading has
        // finished and the category bar exists, with up to 10 000 ms to get there.
        return window && QTest::qWaitForWindowExposed(window)
               && QTest::qWaitFor([this] { return !home->isLoading() && find(window, "categoryBar"); }, 10'000);
    }
    // Searches the whole window from its root on each call, so a pointer from an earlier call can
    // go stale after a dialog closes.
    QQuickItem *item(const QString &name) { return find(window, name); }
    // Waits for the item to show (popups open with a transition).
    QQuickItem *waitItem(const QString &name)
    {
        // Assigned inside the predicate so the polling loop also records which item it found;
        // after 5000 ms with no match the result is nullptr.
        QQuickItem *found = nullptr;
        if (!QTest::qWaitFor([&] { return (found = item(name)) != nullptr; }, 5000))
            return nullptr;
        QTest::qWait(300); // let an opening transition end
        // Looks the item up again after the wait, so an item that closed during the transition
        // gives nullptr.
        return item(name);
    }
    // Returns false without clicking when polishing does not finish, or when the item is missing
    // or disabled, so QVERIFY(f.click(...)) also checks that the control is usable.
    bool click(const QString &name)
    {
        // Layouts place their items when the window is polished.
        if (!QQuickTest::qWaitForPolish(window))
            return false;
        QQuickItem *target = item(name);
        if (!target || !target->isEnabled())
            return false;
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(target));
        return true;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window, key, modifiers); }
    // Sends one key click per character of a plain C string, so focus and input handling work as
    // they do for real typing.
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window, *c);
    }
    // Object name of the item that now holds active focus, as reported by the search helper.
    QString focusName() const { return QuickItemSearch::focusName(window); }
    Navigator &nav() { return *app.navigator(); }

    VaultKey key;
    QQmlEngine engine;
    MyApp app;
    QQuickWindow *window = nullptr;
    MyHomePage *home = nullptr;
};

// Matches on the Qt Quick Controls class names, so subclasses of buttons, text fields, text areas
// and drop-downs all count as controls.
bool isControl(QQuickItem *item)
{
    for (const char *type : {"QQuickAbstractButton", "QQuickTextField", "QQuickTextArea", "QQuickComboBox"})
        if (item->inherits(type))
            return true;
    return false;
}

// Walks the item tree depth first and appends to missing each control whose accessible name is
// blank after trimming, giving the object name or, if that is empty, the class name.
void controlsWithoutName(QQuickItem *item, QStringList &missing)
{
    // Returning here also skips every child, so controls inside hidden parts are never reported.
    if (!reallyVisible(item))
        return;
    // A drop-down's inner text field is announced through the drop-down.
    const bool innerPart = item->parentItem() && item->parentItem()->inherits("QQuickComboBox");
    if (isControl(item) && !innerPart) {
        // Needs QAccessible to be active, which initTestCase turns on; with no interface the name
        // counts as missing.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        if (name.trimmed().isEmpty())
            missing << (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                     : item->objectName());
    }
    // Children are visited even below an inner drop-down part; only the part itself is exempt.
    for (QQuickItem *child : item->childItems())
        controlsWithoutName(child, missing);
}

} // namespace

// Each private slot is one Qt Test function; slots ending in _data supply rows that the slot of
// the same name reads with QFETCH.
class TestVaultViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void homeListsSearchesAndFilters();
    void wheelScrollsTheChipBarSideways();
    void tabOrderAndKeyboardOpening();
    void addEntryWithTheMouse();
    void editorKeepsTextOnOutsidePressAndEscapeCancels();
    void detailsRevealCopyAndDelete();
    void newCategoryFromTheKeyboard();
    void laterHidesTheBannerAndMovesTheFocusOn_data();
    void laterHidesTheBannerAndMovesTheFocusOn();
    void everyControlHasAnAccessibleName();
    void labelsStayVisibleOverText();
    void tabReachesEveryEditorControl();
    void revealKeepsTheFocus();
    void focusIsClearlyVisible_data();
    void focusIsClearlyVisible();
    void messageBarsLeaveControlsFree_data();
    void messageBarsLeaveControlsFree();
    void detailsScrollVisiblyAndWrapAddresses();
    void desktopShortcuts();
    void oneTimeCodeInTheDetails();
};

// Runs once before any test function: it registers the QML singletons and switches accessibility
// on for controlsWithoutName.
void TestVaultViews::initTestCase()
{
    registerQmlSingletons();
    QAccessible::setActive(true);
}

// Runs before every test function. Any warning printed during the test, including QML warnings,
// fails it, and the database is deleted so entries from one test never reach the next.
void TestVaultViews::init()
{
    QTest::failOnWarning(QRegularExpression(".*"));
    await(db().closeAndDeleteDatabase());
}

// Three entries, one of them in the Work category, give both a search that matches two rows and a
// filter that keeps one.
void TestVaultViews::homeListsSearchesAndFilters()
{
    const VaultKey key = randomVaultKey();
    const qint64 work = addCategory(key, "Work");
    addEntry(key, {"GitHub", "octo", "pw", {}, {}, work});
    addEntry(key, {"Bank", "me", "pw", {}, {}, {}});
    addEntry(key, {"gitlab", "me", "pw", {}, {}, {}});
    ViewFixture f(key);
    QVERIFY(f.ready());

    QQuickItem *list = f.item("passwordList");
    QTRY_COMPARE(prop(list, "count").toInt(), 3);
    QCOMPARE(prop(f.item("homeSubtitle"), "text").toString(), "3 of 3 passwords");
    QCOMPARE(prop(f.item("homeTitle"), "text").toString(), texts()->homeScreenTitle());
    QVERIFY(!f.item("clearSearchButton"));

    // GIT matches GitHub and gitlab but not Bank, so the search ignores case and the count goes
    // from 3 to 2.
    QVERIFY(f.click("searchField"));
    f.type("GIT");
    QCOMPARE(f.home->searchText(), "GIT");
    QTRY_COMPARE(prop(list, "count").toInt(), 2);
    QCOMPARE(prop(f.item("homeSubtitle"), "text").toString(), "2 of 3 passwords");

    // Appends to the search, so the text becomes GITzzz, which matches nothing and brings up the
    // no-results text.
    f.type("zzz");
    QTRY_VERIFY(f.item("emptyText"));
    QCOMPARE(prop(f.item("emptyText"), "text").toString(), texts()->noResultsFound());
    QVERIFY(f.click("clearSearchButton"));
    QCOMPARE(f.home->searchText(), QString());
    QCOMPARE(prop(f.item("searchField"), "text").toString(), QString());
    QTRY_COMPARE(prop(list, "count").toInt(), 3);

    // Chips are named after the category's database id, here the id addCategory returned for Work.
    QVERIFY(f.click(QStringLiteral("categoryChip_%1").arg(work)));
    QCOMPARE(f.home->selectedCategory().toLongLong(), work);
    QTRY_COMPARE(prop(list, "count").toInt(), 1);
    QVERIFY(prop(f.item(QStringLiteral("categoryChip_%1").arg(work)), "highlighted").toBool());
    QVERIFY(!prop(f.item("categoryChipAll"), "highlighted").toBool());
    QVERIFY(f.click("categoryChipAll"));
    QTRY_COMPARE(prop(list, "count").toInt(), 3);

    // Rows are numbered in the shown order and open their details.
    QVERIFY(QQuickTest::qWaitForPolish(f.window));
    // Row delegates can be collected in any order, so the number-and-site strings are sorted
    // before comparing; the numbers show the list order Bank, GitHub, gitlab.
    QList<QQuickItem *> rows;
    collect(list, "passwordRow", rows);
    QStringList numbered;
    for (QQuickItem *row : std::as_const(rows))
        numbered << prop(row, "number").toString() + " " + prop(row, "site").toString();
    numbered.sort();
    QCOMPARE(numbered, QStringList({"#1 Bank", "#2 GitHub", "#3 gitlab"}));
    QTest::mouseClick(f.window, Qt::LeftButton, {}, centreOf(rows.first()));
    QTRY_VERIFY(f.nav().topDialog<PasswordDetailsDialog>());
    QVERIFY(f.waitItem("closeButton"));
    QVERIFY(f.click("closeButton"));
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
}

void TestVaultViews::wheelScrollsTheChipBarSideways()
{
    // Twelve long, zero-padded names make the chip row much wider than the window.
    const VaultKey key = randomVaultKey();
    for (int i = 0; i < 12; ++i)
        addCategory(key, QStringLiteral("Category number %1").arg(i, 2, 10, QLatin1Char('0')));
    ViewFixture f(key);
    QVERIFY(f.ready());
    QQuickItem *chips = f.item("categoryChips");
    QVERIFY(chips);
    QVERIFY(QQuickTest::qWaitForPolish(f.window));
    // More than 240 pixels of overflow leaves room for the two 120-pixel steps below without
    // reaching the end.
    QTRY_VERIFY(prop(chips, "contentWidth").toReal() > chips->width() + 240);
    const qreal start = prop(chips, "contentX").toReal();

    // The overflow shows without touching the bar: a scroll bar and a fade
    // at the end that has more chips.
    QTest::qWait(1500); // longer than the style's fade-out
    QQuickItem *scrollBar = f.item("chipScrollBar");
    QVERIFY(scrollBar);
    // The scroll bar's contentItem is its handle; it must be drawn with a real width after the
    // wait, not just exist.
    auto *handle = scrollBar->property("contentItem").value<QQuickItem *>();
    QVERIFY(handle && shownToTheEye(handle) && handle->width() > 0);
    QVERIFY(f.item("moreChipsAfter"));
    QVERIFY(!f.item("moreChipsBefore"));

    // Sends one wheel event with a vertical angle at the centre of the chip row and returns the
    // new horizontal offset; the bar turns vertical wheel turns into sideways scrolling.
    const auto turn = [&](int angle) {
        QQuickTest::qWaitForPolish(f.window);
        const QPointF at = chips->mapToScene(QPointF(chips->width() / 2, chips->height() / 2));
        QWheelEvent wheel(at, f.window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(f.window, &wheel);
        return prop(chips, "contentX").toReal();
    };
    // An angle of -120 (wheel down) moves contentX 120 pixels towards the end; +120 moves it back
    // by the same amount.
    QCOMPARE(turn(-120), start + 120); // down: towards the end of the row
    QCOMPARE(turn(-120), start + 240);
    QCOMPARE(turn(120), start + 120);
    // A huge angle stops at the first chip, and its opposite stops at contentWidth minus the
    // visible width, after which only the fade at the start is left.
    QCOMPARE(turn(100000), start); // held within the row's ends
    const qreal last = turn(-100000);
    QCOMPARE(last, start + prop(chips, "contentWidth").toReal() - chips->width());
    QVERIFY(last > start + 240);
    QVERIFY(!f.item("moreChipsAfter"));
    QVERIFY(f.item("moreChipsBefore"));
}

void TestVaultViews::tabOrderAndKeyboardOpening()
{
    const VaultKey key = randomVaultKey();
    const qint64 work = addCategory(key, "Work");
    addEntry(key, {"alpha", "u", "p", {}, {}, {}});
    addEntry(key, {"beta", "u", "p", {}, {}, {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(prop(f.item("passwordList"), "count").toInt(), 2);

    f.item("searchField")->forceActiveFocus();
    // Seven Tabs from the search field give eight names; the last one shows the chain wraps back
    // to the search field. The list is a single Tab stop, named after its row.
    QStringList order{f.focusName()};
    for (int i = 0; i < 7; ++i) {
        f.press(Qt::Key_Tab);
        order << f.focusName();
    }
    // The sync button is reached although the device is not linked yet ...
    QCOMPARE(order, QStringList({"searchField", "categoryChipAll", QStringLiteral("categoryChip_%1").arg(work),
                                 "passwordRow", "addButton", "syncButton", "settingsButton", "searchField"}));
    // ... and a press on it says why it cannot sync.
    f.press(Qt::Key_Backtab);
    f.press(Qt::Key_Backtab);
    QCOMPARE(f.focusName(), "syncButton");
    f.press(Qt::Key_Space);
    // The press leaves only a message saying a token is needed, and no sync starts.
    QTRY_COMPARE(f.nav().messageBar()->last().text, texts()->syncNeedsTokenTooltip());
    QVERIFY(!f.home->isSyncing());
    f.item("searchField")->forceActiveFocus();

    // Space on a chip chooses it; Enter on a row opens its details.
    f.press(Qt::Key_Tab);
    // Two Tabs from the search field reach the Work chip, past the All chip.
    f.press(Qt::Key_Tab);
    QCOMPARE(f.focusName(), QStringLiteral("categoryChip_%1").arg(work));
    f.press(Qt::Key_Space);
    QCOMPARE(f.home->selectedCategory().toLongLong(), work);
    // Backtab returns to the All chip; Return on it clears the category filter, so Return also
    // activates a chip.
    f.press(Qt::Key_Backtab);
    f.press(Qt::Key_Return);
    QVERIFY(f.home->selectedCategory().isNull());

    QTRY_VERIFY(f.item("passwordList"));
    f.item("passwordList")->forceActiveFocus();
    // Down moves the current row from alpha to beta, so Return opens beta's details.
    f.press(Qt::Key_Down);
    f.press(Qt::Key_Return);
    QTRY_VERIFY(f.nav().topDialog<PasswordDetailsDialog>());
    QCOMPARE(f.nav().topDialog<PasswordDetailsDialog>()->title(), QStringLiteral("beta"));
    QVERIFY(f.waitItem("closeButton"));
    f.press(Qt::Key_Escape);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());

    // The add button from the keyboard opens the sheet; Escape dismisses it.
    f.item("addButton")->forceActiveFocus();
    // Space on the focused add button opens the add-options sheet, as a click does.
    f.press(Qt::Key_Space);
    QTRY_VERIFY(f.nav().topDialog<AddOptionsSheet>());
    QVERIFY(f.waitItem("newPasswordOption"));
    f.press(Qt::Key_Escape);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
}

void TestVaultViews::addEntryWithTheMouse()
{
    const VaultKey key = randomVaultKey();
    addCategory(key, "Work");
    ViewFixture f(key);
    QVERIFY(f.ready());
    // A vault that has a category but no entries shows the no-passwords text.
    QTRY_VERIFY(f.item("emptyText"));
    QCOMPARE(prop(f.item("emptyText"), "text").toString(), texts()->noPasswordsSaved());

    QVERIFY(f.click("addButton"));
    QVERIFY(f.waitItem("newPasswordOption"));
    QVERIFY(f.click("newPasswordOption"));
    QTRY_VERIFY(f.nav().topDialog<PasswordFormDialog>());
    auto *form = f.nav().topDialog<PasswordFormDialog>();
    QVERIFY(f.waitItem("saveButton"));
    // The form gives the site field focus on opening, so typing at once fills the site.
    QCOMPARE(f.focusName(), "siteField");

    f.type("Example");
    QVERIFY(f.click("usernameField"));
    f.type("me");
    // The strength meter is absent while the password is empty.
    QVERIFY(!f.item("strengthMeter"));
    QVERIFY(prop(f.item("passwordField"), "masked").toBool());
    QVERIFY(f.click("generateButton"));
    QVERIFY(!form->password().isEmpty());
    QCOMPARE(prop(f.item("passwordField"), "text").toString(), form->password());
    // A generated password starts unmasked, so its display text equals the stored password.
    QVERIFY(!prop(f.item("passwordField"), "masked").toBool()); // shown after generating
    QCOMPARE(prop(f.item("passwordField"), "displayText").toString(), form->password());
    QVERIFY(f.item("strengthMeter"));
    QCOMPARE(prop(f.item("strengthLabel"), "text").toString(), form->strengthLabel());
    QVERIFY(f.click("showHideButton"));
    QVERIFY(prop(f.item("passwordField"), "masked").toBool());
    // Once masked, the field draws one bullet (U+2022) per character, and not the password.
    QVERIFY(shownText(f.item("passwordField"), QString(form->password().size(), QChar(0x2022))));
    QVERIFY(!shownText(f.item("passwordField"), form->password()));

    // The notes grow with their text.
    QQuickItem *notes = f.item("notesField");
    // Height before typing; six lines of text must make the field taller than this.
    const qreal threeLines = notes->height();
    QVERIFY(f.click("notesField"));
    for (int i = 0; i < 6; ++i) {
        f.type("line");
        f.press(Qt::Key_Return);
    }
    // Each Return adds a newline to the notes instead of submitting the form, so six lines give
    // line\n repeated six times.
    QCOMPARE(form->notes(), QString("line\n").repeated(6));
    QTRY_VERIFY(notes->height() > threeLines);

    QQuickItem *categoryBox = f.item("categoryBox");
    QCOMPARE(prop(categoryBox, "displayText").toString(), texts()->noCategotyText());
    QVERIFY(f.click("saveButton"));
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
    QTRY_COMPARE(prop(f.item("passwordList"), "count").toInt(), 1);
    QCOMPARE(f.home->allEntries().first().value("site").toString(), "Example");
    QCOMPARE(f.home->allEntries().first().value("username").toString(), "me");
}

void TestVaultViews::editorKeepsTextOnOutsidePressAndEscapeCancels()
{
    ViewFixture f;
    QVERIFY(f.ready());
    // Opens the editor directly; the awaitable it returns completes when the dialog closes and is
    // waited on at the end.
    auto showing = f.home->_showAddPasswordDialog();
    QVERIFY(f.waitItem("siteField"));
    f.type("typed");
    // A click near the window's corner, outside the dialog, leaves the dialog open with the typed
    // site intact.
    QTest::mouseClick(f.window, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::qWait(100);
    QVERIFY(f.nav().topDialog<PasswordFormDialog>());
    QCOMPARE(f.nav().topDialog<PasswordFormDialog>()->site(), "typed");

    // Saving without the required texts shows the message and stays.
    QVERIFY(f.click("saveButton"));
    QCOMPARE(f.nav().messageBar()->last().text, texts()->mandatoryFieldMessage());
    QVERIFY(f.nav().topDialog<PasswordFormDialog>());

    f.item("siteField")->forceActiveFocus();
    f.press(Qt::Key_Escape);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
    // Waits for the coroutine that opened the editor; a total of 0 shows that cancelling saved
    // nothing.
    QCoro::waitFor(showing);
    QCOMPARE(f.home->totalCount(), 0);
}

void TestVaultViews::detailsRevealCopyAndDelete()
{
    const VaultKey key = randomVaultKey();
    addEntry(key, {"Doomed", "user", "abcdefghijkl", {}, {}, {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(prop(f.item("passwordList"), "count").toInt(), 1);
    f.home->openDetails(0);
    QVERIFY(f.waitItem("closeButton"));

    // A 12-character password shows as 12 bullets until revealed.
    QCOMPARE(prop(f.item("detailValue_password"), "text").toString(), QString(12, QChar(0x2022)));
    // Fields with no value get no detail row, while the creation date always has one here.
    QVERIFY(!f.item("detailValue_url"));
    QVERIFY(!f.item("detailValue_notes"));
    QVERIFY(f.item("detailValue_created_at"));
    QVERIFY(f.click("revealButton"));
    QCOMPARE(prop(f.item("detailValue_password"), "text").toString(), "abcdefghijkl");
    // The second press hides the password again before the copy, so the copy does not depend on it
    // being shown.
    QVERIFY(f.click("revealButton"));
    QVERIFY(f.click("copyButton_password"));
    QCOMPARE(QGuiApplication::clipboard()->text(), "abcdefghijkl");
    QCOMPARE(f.nav().messageBar()->last().text, texts()->passwordCopiedText());
    ClipboardManager::instance()._clearClipboard();

    // Escape closes only the confirmation.
    QVERIFY(f.click("deleteButton"));
    QTRY_VERIFY(f.nav().topDialog<DeleteConfirmationDialog>());
    QVERIFY(f.waitItem("confirmDeleteButton"));
    QCOMPARE(prop(f.item("confirmationText"), "text").toString(), texts()->confirmDeletionText("Doomed"));
    f.press(Qt::Key_Escape);
    // Escape pops only the confirmation; the details dialog stays under it.
    QTRY_COMPARE(f.nav().dialogs().size(), 1);
    QVERIFY(f.nav().topDialog<PasswordDetailsDialog>());

    // Gives the closing transition time to end before the delete button is clicked again.
    QTest::qWait(300);
    QVERIFY(f.click("deleteButton"));
    QVERIFY(f.waitItem("confirmDeleteButton"));
    QVERIFY(f.click("confirmDeleteButton"));
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
    QTRY_COMPARE(f.home->totalCount(), 0);
    QTRY_VERIFY(f.item("emptyText"));
}

void TestVaultViews::newCategoryFromTheKeyboard()
{
    ViewFixture f;
    QVERIFY(f.ready());
    f.item("addButton")->forceActiveFocus();
    f.press(Qt::Key_Return);
    QVERIFY(f.waitItem("newCategoryOption"));
    // Return on the add button opens the sheet with the first choice, new password, focused.
    QCOMPARE(f.focusName(), "newPasswordOption");
    // Down and Up move between the choices, as Tab does.
    f.press(Qt::Key_Down);
    QCOMPARE(f.focusName(), "newCategoryOption");
    f.press(Qt::Key_Up);
    QCOMPARE(f.focusName(), "newPasswordOption");
    f.press(Qt::Key_Down);
    f.press(Qt::Key_Return);
    QTRY_VERIFY(f.nav().topDialog<NewCategoryDialog>());
    QVERIFY(f.waitItem("categoryNameField"));
    QCOMPARE(f.focusName(), "categoryNameField"); // focused at once
    // The spaces around the name are trimmed: the chip saved is named Travel.
    f.type(" Travel ");
    f.press(Qt::Key_Return);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
    QTRY_COMPARE(f.home->categoryChips().size(), 1);
    QTRY_VERIFY(f.item("categoryChip_" + f.home->categoryChips().first().toMap().value("id").toString()));
    QCOMPARE(f.home->categoryChips().first().toMap().value("name").toString(), "Travel");
}

void TestVaultViews::laterHidesTheBannerAndMovesTheFocusOn_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("keyboard") << true;
    QTest::newRow("pointer") << false;
}

// "MÁS TARDE" hides the banner with the button itself: the keyboard focus
// must not stay on the hidden button.
void TestVaultViews::laterHidesTheBannerAndMovesTheFocusOn()
{
    QFETCH(bool, byKeyboard);
    // A local HTTP endpoint serves a manifest whose version is higher than the application version
    // set below, so the home page reports an update.
    HttpEndpoint endpoint;
    endpoint.setReplyFor("/quarnelvault/api/version_manifest.json", 200, "application/json",
                         R"({"platforms":{"linux":{"version":"99.0.0","download_url":"https://example.org/d"}}})");
    setSyncBaseUrlForTests(endpoint.baseUrl());
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    ViewFixture f;
    QVERIFY(f.ready());
    QVERIFY(QTest::qWaitFor([&] { return f.home->hasUpdate(); }, 10'000));
    // Cleared once the update is known, so later requests in this test no longer use the local
    // endpoint.
    setSyncBaseUrlForTests(QUrl());
    QVERIFY(f.waitItem("updateLaterButton"));
    if (byKeyboard) {
        // TabFocusReason makes this keyboard focus, as if the user had tabbed to the button.
        f.item("updateLaterButton")->forceActiveFocus(Qt::TabFocusReason);
        f.press(Qt::Key_Space);
    } else {
        QVERIFY(f.click("updateLaterButton"));
    }
    QTRY_VERIFY(!f.home->hasUpdate());
    QTRY_VERIFY(!f.item("updateBanner"));
    // With the banner gone, focus moves to the search field, and the focused item must be visible.
    QCOMPARE(f.focusName(), "searchField");
    QVERIFY(f.window->activeFocusItem()->isVisible());
}

void TestVaultViews::everyControlHasAnAccessibleName()
{
    const VaultKey key = randomVaultKey();
    addCategory(key, "Work");
    addEntry(key, {"Site", "user", "pw", "notes", "https://u", {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(prop(f.item("passwordList"), "count").toInt(), 1);
    // A search text makes the clear-search button appear, so it is checked too.
    f.home->setSearchText("s"); // shows the clear button too

    // Reports every nameless control with the place it was found, and returns false so the QVERIFY
    // around it stops the test.
    const auto check = [&](const char *where) {
        QStringList missing;
        controlsWithoutName(f.window->contentItem(), missing);
        if (!missing.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("%1: %2").arg(where, missing.join(", "))), __FILE__, __LINE__);
        return missing.isEmpty();
    };
    QVERIFY(check("home"));

    // Each dialog is opened and closed through its C++ methods rather than clicks, so a naming
    // failure cannot come from a missed click.
    auto adding = f.home->_showAddOptionsSheet();
    QVERIFY(f.waitItem("newCategoryOption"));
    QVERIFY(check("add sheet"));
    f.nav().topDialog<AddOptionsSheet>()->chooseNewCategory();
    QVERIFY(f.waitItem("categoryNameField"));
    QVERIFY(check("new category"));
    f.nav().topDialog<NewCategoryDialog>()->cancel();
    // Waits for the sheet's coroutine to finish after the new-category dialog is cancelled.
    QCoro::waitFor(adding);

    f.home->openDetails(0);
    QVERIFY(f.waitItem("closeButton"));
    QVERIFY(check("details"));
    f.nav().topDialog<PasswordDetailsDialog>()->requestDelete();
    QVERIFY(f.waitItem("confirmDeleteButton"));
    QVERIFY(check("confirmation"));
    f.nav().topDialog<DeleteConfirmationDialog>()->cancel();
    // Cancelling the confirmation leaves just the details dialog, which then opens the editor.
    QTRY_COMPARE(f.nav().dialogs().size(), 1);
    f.nav().topDialog<PasswordDetailsDialog>()->edit();
    QVERIFY(f.waitItem("saveButton"));
    QVERIFY(check("editor"));
    f.nav().topDialog<PasswordFormDialog>()->cancel();
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
}

// A filled-in editor still says which field is which.
void TestVaultViews::labelsStayVisibleOverText()
{
    const VaultKey key = randomVaultKey();
    // The notes carry an otpauth line, so the one-time-code secret field also has text when the
    // editor opens.
    addEntry(key, {"Site", "user", "secret", "some notes\notpauth://totp/Site:user?secret=JBFHX9CSUMMI2IFV", "https://u", {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(f.home->totalCount(), 1);
    f.home->openDetails(0);
    QVERIFY(f.waitItem("editButton"));
    QVERIFY(f.click("editButton"));
    QVERIFY(f.waitItem("saveButton"));
    QVERIFY(QQuickTest::qWaitForPolish(f.window));

    const QList<std::pair<const char *, QString>> fields{
        {"siteField", texts()->nameText()},           {"urlField", texts()->urlOptional()},
        {"usernameField", texts()->usernameOrEmail()}, {"passwordField", texts()->passwordText()},
        {"notesField", texts()->notesLabelText()},    {"oneTimeCodeSecretField", texts()->oneTimeCodeSecretLabel()},
    };
    // Each field holds text, so a label drawn as a placeholder would be hidden;
    // labelShownAboveText checks the label is drawn above the text.
    for (const auto &[name, label] : fields) {
        QQuickItem *field = f.item(name);
        QVERIFY2(field, name);
        QVERIFY(!prop(field, "text").toString().isEmpty());
        QVERIFY2(labelShownAboveText(field, label),
                 qPrintable(QStringLiteral("%1 shows no label above its text").arg(name)));
    }
}

void TestVaultViews::tabReachesEveryEditorControl()
{
    ViewFixture f;
    QVERIFY(f.ready());
    f.home->newPassword();
    QVERIFY(f.waitItem("saveButton"));
    QCOMPARE(f.focusName(), "siteField");
    QStringList order{f.focusName()};
    // Eleven Tabs from the site field give twelve names, covering every field and button of the
    // editor in order.
    for (int i = 0; i < 11; ++i) {
        f.press(Qt::Key_Tab);
        order << f.focusName();
    }
    QCOMPARE(order, QStringList({"siteField", "urlField", "usernameField", "passwordField", "generateButton",
                                 "showHideButton", "notesField", "oneTimeCodeSecretField", "readQrCodeButton",
                                 "categoryBox", "cancelButton", "saveButton"}));
    QStringList back{f.focusName()};
    // Seven Backtabs from the save button retrace the chain and stop on the generate button.
    for (int i = 0; i < 7; ++i) {
        f.press(Qt::Key_Backtab);
        back << f.focusName();
    }
    QCOMPARE(back, QStringList({"saveButton", "cancelButton", "categoryBox", "readQrCodeButton",
                                "oneTimeCodeSecretField", "notesField", "showHideButton", "generateButton"}));
    // Both buttons work from the keyboard.
    f.press(Qt::Key_Space);
    QVERIFY(!f.nav().topDialog<PasswordFormDialog>()->password().isEmpty());
    QCOMPARE(f.focusName(), "generateButton");
    f.press(Qt::Key_Escape);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
}

void TestVaultViews::revealKeepsTheFocus()
{
    const VaultKey key = randomVaultKey();
    addEntry(key, {"Site", "user", "secret", "notes", {}, {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(f.home->totalCount(), 1);
    f.home->openDetails(0);
    QVERIFY(f.waitItem("closeButton"));
    f.item("revealButton")->forceActiveFocus(Qt::TabFocusReason);
    // Space toggles the reveal both ways, and focus stays on the reveal button each time; the next
    // Tab reaches the password's copy button.
    f.press(Qt::Key_Space);
    QVERIFY(f.nav().topDialog<PasswordDetailsDialog>()->isPasswordRevealed());
    QCOMPARE(prop(f.item("detailValue_password"), "text").toString(), "secret");
    QCOMPARE(f.focusName(), "revealButton");
    f.press(Qt::Key_Space);
    QVERIFY(!f.nav().topDialog<PasswordDetailsDialog>()->isPasswordRevealed());
    QCOMPARE(f.focusName(), "revealButton");
    f.press(Qt::Key_Tab);
    QCOMPARE(f.focusName(), "copyButton_password");
    f.press(Qt::Key_Escape);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
}

void TestVaultViews::focusIsClearlyVisible_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("control");
    // Each row names the screen to open and the control that gets focus; categoryChip stands for
    // the Work chip, whose name needs the id.
    QTest::newRow("filled add button") << "home" << "addButton";
    QTest::newRow("selected chip") << "home" << "categoryChipAll";
    QTest::newRow("chip") << "home" << "categoryChip";
    QTest::newRow("list row") << "home" << "passwordRow";
    QTest::newRow("icon button") << "details" << "editButton";
    QTest::newRow("text button") << "details" << "closeButton";
    QTest::newRow("filled button") << "editor" << "saveButton";
    QTest::newRow("drop-down") << "editor" << "categoryBox";
}

// Focus given from the keyboard changes a clear ring of pixels around the
// control, not a shade of its colour.
void TestVaultViews::focusIsClearlyVisible()
{
    QFETCH(QString, where);
    QFETCH(QString, control);
    const VaultKey key = randomVaultKey();
    const qint64 work = addCategory(key, "Work");
    addEntry(key, {"Site", "user", "secret", {}, {}, {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(prop(f.item("passwordList"), "count").toInt(), 1);
    if (where == "details") {
        f.home->openDetails(0);
        QVERIFY(f.waitItem("closeButton"));
    } else if (where == "editor") {
        f.home->newPassword();
        QVERIFY(f.waitItem("saveButton"));
    }
    const QString name = control == "categoryChip" ? QStringLiteral("categoryChip_%1").arg(work) : control;
    // For a list row the list takes focus while the first row delegate is drawn, so the pixels are
    // taken from the row.
    QQuickItem *target = control == "passwordRow" ? f.item("passwordList") : f.item(name);
    QVERIFY(target);
    QQuickItem *drawn = control == "passwordRow" ? f.item("passwordRow") : target;
    QVERIFY(drawn);

    // Away from the control first, then onto it from the keyboard.
    QQuickItem *elsewhere = where == "home" ? f.item("searchField") : f.item(where == "editor" ? "siteField" : "deleteButton");
    // Focus goes elsewhere first with a non-keyboard reason, so the later Tab-reason focus is a
    // real change.
    elsewhere->forceActiveFocus(Qt::OtherFocusReason);
    QTest::qWait(400);
    // Grows the control's rectangle by 4 pixels on each side so a ring drawn just outside the
    // control is captured.
    const QRect area = sceneRect(drawn).toAlignedRect().adjusted(-4, -4, 4, 4);
    const QImage before = f.window->grabWindow().copy(area);
    target->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(target->hasActiveFocus());
    QTest::qWait(300); // let a focus animation settle (tooltips wait longer)
    const QImage after = f.window->grabWindow().copy(area);
    // The perimeter of the grabbed area: for a 100 x 40 control the area is 108 x 48, so at least
    // 2 x (108 + 48) = 312 pixels must change strongly.
    const int ring = 2 * (area.width() + area.height());
    const int changed = stronglyChangedPixels(before, after);
    QVERIFY2(changed >= ring, qPrintable(QStringLiteral("%1 strongly changed pixels, want at least %2")
                                             .arg(changed).arg(ring)));
}

void TestVaultViews::messageBarsLeaveControlsFree_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("home") << "home" << QStringList{"addButton"};
    QTest::newRow("details after a copy")
        << "details" << QStringList{"deleteButton", "editButton", "autoTypeButton", "closeButton"};
    QTest::newRow("editor after a missing field") << "editor" << QStringList{"saveButton", "cancelButton"};
    QTest::newRow("add-options sheet") << "sheet" << QStringList{"newPasswordOption", "newCategoryOption"};
}

// While a message bar shows, the controls it could lie over stay in sight
// and take clicks.
void TestVaultViews::messageBarsLeaveControlsFree()
{
    QFETCH(QString, where);
    QFETCH(QStringList, controls);
    const VaultKey key = randomVaultKey();
    // Twelve entries with 21-line notes make the list and the details longer than the window.
    for (int i = 0; i < 12; ++i)
        addEntry(key, {QStringLiteral("Site %1").arg(i), "user", "secret", "line\n" + QString("more\n").repeated(20), {}, {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(f.home->totalCount(), 12);
    if (where == "home") {
        // A 60 000 ms message stays up through the whole check.
        f.nav().messageBar()->show("A message", MessageBar::Default, 60'000);
    } else if (where == "details") {
        f.home->openDetails(0);
        QVERIFY(f.waitItem("closeButton"));
        // The copy shows its confirmation in the message bar.
        QVERIFY(f.click("copyButton_username"));
        ClipboardManager::instance()._clearClipboard();
    } else if (where == "editor") {
        f.home->newPassword();
        QVERIFY(f.waitItem("saveButton"));
        // Saving the empty form shows the mandatory-field message.
        QVERIFY(f.click("saveButton"));
        QCOMPARE(f.nav().messageBar()->last().text, texts()->mandatoryFieldMessage());
    } else {
        f.home->showAddOptions();
        QVERIFY(f.waitItem("newCategoryOption"));
        f.nav().messageBar()->show("A message", MessageBar::Default, 60'000);
    }
    QQuickItem *bar = f.item("messageBar");
    QVERIFY(bar);
    QVERIFY(QQuickTest::qWaitForPolish(f.window));
    QTest::qWait(300);
    const QRectF barRect = sceneRect(bar);
    for (const QString &name : std::as_const(controls)) {
        QQuickItem *control = f.item(name);
        QVERIFY2(control, qPrintable(name));
        // Compares scene rectangles: any overlap with the bar fails for that control.
        QVERIFY2(!sceneRect(control).intersects(barRect), qPrintable(name + " lies under the message bar"));
    }
    // The last control takes a click while the bar is still there.
    QVERIFY(bar->isVisible());
    // Uses the top dialog pointer, or null when none is open, as the mark that a click took
    // effect.
    const auto topDialog = [&] { return f.nav().dialogs().isEmpty() ? nullptr : f.nav().dialogs().last(); };
    const auto *before = topDialog();
    QVERIFY(f.click(controls.last()));
    // Each row's last control opens or closes a dialog, so a different top dialog proves the click
    // got through while the bar was shown.
    QTRY_VERIFY(topDialog() != before);
    f.nav().messageBar()->dismiss();
}

void TestVaultViews::detailsScrollVisiblyAndWrapAddresses()
{
    const VaultKey key = randomVaultKey();
    const QString address = "firstname.lastname@company-example.com";
    QString notes;
    // Forty note lines make the details taller than their scroller.
    for (int i = 0; i < 40; ++i)
        notes += QStringLiteral("Note line %1\n").arg(i);
    addEntry(key, {"Long", address, "secret", notes, {}, {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(f.home->totalCount(), 1);
    f.home->openDetails(0);
    QVERIFY(f.waitItem("closeButton"));
    QVERIFY(QQuickTest::qWaitForPolish(f.window));

    // More than fits: the scroll bar is drawn without the user touching it.
    QQuickItem *scroller = f.item("detailsScroller");
    QVERIFY(scroller);
    QTest::qWait(1500); // longer than the style's fade-out
    QQuickItem *scrollBar = f.item("detailsScrollBar");
    QVERIFY(scrollBar);
    auto *handle = scrollBar->property("contentItem").value<QQuickItem *>();
    QVERIFY(handle && shownToTheEye(handle));

    // The dates are reached by scrolling, the keyboard included.
    QQuickItem *created = f.item("detailValue_created_at");
    QVERIFY(created);
    // The creation date starts below the visible part of the scroller.
    QVERIFY(!sceneRect(scroller).contains(sceneRect(created)));
    f.item("copyButton_notes")->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(QQuickTest::qWaitForPolish(f.window));
    // Keyboard focus on the notes' copy button scrolls it into view; one pixel of slack allows for
    // rounding.
    QVERIFY(sceneRect(scroller).adjusted(-1, -1, 1, 1).contains(sceneRect(f.item("copyButton_notes"))));

    // The address breaks after "@", not in the middle of a name.
    QQuickItem *user = f.item("detailValue_username");
    QVERIFY(user);
    const QFontMetricsF metrics(user->property("font").value<QFont>());
    // The wider of the two halves split at @; if the break falls after @, the longest wrapped line
    // has this width.
    const qreal widest = std::max(metrics.horizontalAdvance("firstname.lastname@"),
                                  metrics.horizontalAdvance("company-example.com"));
    // On a wide window the whole address fits on one line, so the two-line check applies only when
    // it is wider than the field.
    if (metrics.horizontalAdvance(address) > user->width()) {
        QCOMPARE(prop(user, "lineCount").toInt(), 2);
        QVERIFY2(std::abs(prop(user, "contentWidth").toReal() - widest) < 2,
                 qPrintable(QStringLiteral("widest line %1, want %2").arg(prop(user, "contentWidth").toReal()).arg(widest)));
    } else {
        QCOMPARE(prop(user, "lineCount").toInt(), 1);
    }
    f.press(Qt::Key_Escape);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
}

// Ctrl+F, Escape, Down, Enter, Ctrl+C, Ctrl+B and Ctrl+N.
void TestVaultViews::desktopShortcuts()
{
    const VaultKey key = randomVaultKey();
    addEntry(key, {"alpha", "alice", "first-secret", {}, {}, {}});
    addEntry(key, {"beta", "bob", "second-secret", {}, {}, {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(prop(f.item("passwordList"), "count").toInt(), 2);
    // Focus starts on the add button, so Ctrl+F has to move it to the search field.
    f.item("addButton")->forceActiveFocus();

    f.press(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.focusName(), "searchField");
    f.type("be");
    QTRY_COMPARE(f.home->shownCount(), 1);
    // Escape in the search field clears the search but keeps focus there.
    f.press(Qt::Key_Escape);
    QCOMPARE(f.home->searchText(), QString());
    QTRY_COMPARE(f.home->shownCount(), 2);
    QCOMPARE(f.focusName(), "searchField");
    // Both alpha and beta contain an a, so both stay listed; Down from the search field focuses
    // the list on its first row, and a second Down selects beta.
    f.type("a");
    f.press(Qt::Key_Down);
    QVERIFY(f.item("passwordList")->hasActiveFocus());
    QCOMPARE(prop(f.item("passwordList"), "currentIndex").toInt(), 0);
    f.press(Qt::Key_Down);
    f.press(Qt::Key_Return);
    QTRY_VERIFY(f.nav().topDialog<PasswordDetailsDialog>());
    QCOMPARE(f.nav().topDialog<PasswordDetailsDialog>()->title(), "beta");
    QVERIFY(f.waitItem("closeButton"));

    // Clearing the history first lets the count below be exactly two: one message for Ctrl+C and
    // one for Ctrl+B.
    f.nav().messageBar()->clearHistory();
    f.press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "second-secret");
    QCOMPARE(f.nav().messageBar()->last().text, texts()->passwordCopiedText());
    QVERIFY(ClipboardManager::instance().isClearingPending());
    f.press(Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "bob");
    QCOMPARE(f.nav().messageBar()->history().size(), 2);
    ClipboardManager::instance()._clearClipboard();
    // A dialog holds the home screen's shortcuts back.
    f.press(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.nav().dialogs().size(), 1);
    f.press(Qt::Key_Escape);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());

    f.press(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(f.nav().topDialog<PasswordFormDialog>());
    QVERIFY(f.waitItem("siteField"));
    QCOMPARE(f.focusName(), "siteField");
    f.press(Qt::Key_Escape);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
}

// The home list marks the entry with a key; its details show the code, which
// turns with the period while the dialog stays open; the copy button and
// Ctrl+T copy the code.
void TestVaultViews::oneTimeCodeInTheDetails()
{
    const VaultKey key = randomVaultKey();
    // A two-second period, so the turn comes soon.
    addEntry(key, {"alpha", "alice", "pw", "otpauth://totp/alpha:alice?secret=JBFHX9CSUMMI2IFV&period=2", {}, {}});
    addEntry(key, {"beta", "bob", "pw", "plain notes", {}, {}});
    ViewFixture f(key);
    QVERIFY(f.ready());
    QTRY_COMPARE(prop(f.item("passwordList"), "count").toInt(), 2);
    // One mark: only alpha has a key.
    QVERIFY(f.item("oneTimeCodeMark"));

    f.home->openDetails(0);
    QVERIFY(f.waitItem("closeButton"));
    auto *details = f.nav().topDialog<PasswordDetailsDialog>();
    QVERIFY(details);
    QVERIFY(f.item("oneTimeCodeCountdown"));
    QVERIFY(!f.item("detailValue_notes")); // the key line is all the notes hold
    const QString first = prop(f.item("detailValue_oneTimeCode"), "text").toString();
    // The shown code must be the dialog's current code, made of two groups of three digits
    // separated by a space.
    QCOMPARE(first, details->oneTimeCode());
    QVERIFY(QRegularExpression("^[0-9]{3} [0-9]{3}$").match(first).hasMatch());
    // With a two-second period the shown code must change within 5000 ms while the dialog stays
    // open.
    QTRY_VERIFY_WITH_TIMEOUT(prop(f.item("detailValue_oneTimeCode"), "text").toString() != first, 5000);
    QCOMPARE(prop(f.item("detailValue_oneTimeCode"), "text").toString(), details->oneTimeCode());

    f.nav().messageBar()->clearHistory();
    QVERIFY(f.click("copyButton_oneTimeCode"));
    // The clipboard gets the code without its space, so 123 456 is copied as 123456.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(details->oneTimeCode()).remove(u' '));
    // Overwriting the clipboard first shows that Ctrl+T copies the code itself rather than leaving
    // the button's copy in place.
    QGuiApplication::clipboard()->setText("other");
    f.press(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(details->oneTimeCode()).remove(u' '));
    // One message from the button and one from Ctrl+T, counted since the history was cleared.
    QCOMPARE(f.nav().messageBar()->history().size(), 2);
    QCOMPARE(f.nav().messageBar()->last().text, texts()->passwordCopiedText());
    QVERIFY(ClipboardManager::instance().isClearingPending());
    ClipboardManager::instance()._clearClipboard();
    f.press(Qt::Key_Escape);
    QTRY_VERIFY(f.nav().dialogs().isEmpty());
}

QTEST_MAIN(TestVaultViews)
#include "tst_vault_views.moc"
