/*
 * Drives the real main window offscreen with Qt Test. Before each test, init() builds a fresh
 * MyApp, QML engine and window and waits until the window is exposed; cleanup() destroys them in
 * reverse order. Tests find items by objectName by walking the visual tree and check the title,
 * the accessible names and roles, the Tab order, how the privacy cover reacts to lifecycle states,
 * the message bar, and that dialogs disappear. Any warning logged during a test fails it, so a
 * single QML warning is a failure.
 */
#include "app/app_window.h"
#include "app/my_app.h"
#include "app/welcome_screen.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Registers the statically linked QuarnelVaultPlugin QML module, so the engine can resolve its
// types without loading a plugin at run time.
Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

namespace {

// A minimal dialog whose view is a test QML resource. dialogsAreDrawnAndRemoved shows it and
// tracks its "noticeText" item to see when it is drawn and when it is gone.
class NoticeDialog : public Dialog
{
    Q_OBJECT
public:
    QUrl viewUrl() const override { return QUrl(QStringLiteral("qrc:/test/NoticeDialogView.qml")); }
};

// Walks the visual tree: StackView and popups do not always parent their
// items as QObjects.
QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    // Depth-first in childItems order: the first match wins, and the result is null when no item
    // in the subtree has the name.
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findIn(child, name))
            return found;
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    // Starts at the content item's parent when there is one, so items attached beside the content
    // item, not only beneath it, are searched too.
    return findIn(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                      : window->contentItem(),
                  name);
}

} // namespace

// The real main window, offscreen: loads without a single QML warning.
class TestAppWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void welcomeScreenIsShownAndReadable();
    void welcomeButtonsAreKeyboardOperable();
    void privacyCoverFollowsTheLifecycle();
    void messageBarIsDrawn();
    void dialogsAreDrawnAndRemoved();

private:
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

void TestAppWindow::init()
{
    // The pattern matches any message, so every warning logged from here to the end of the test
    // fails it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_app = std::make_unique<MyApp>(false);
    m_app->start();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // createAppWindow can give null. QVERIFY then ends the test before anything dereferences the
    // window.
    m_window = createAppWindow(*m_engine, m_app.get());
    QVERIFY(m_window);
    showCentred(m_window);
    // The focus and key tests need a window that is really exposed, not just shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestAppWindow::cleanup()
{
    // The window goes before the engine and the app it was built from. Resetting the pointer means
    // the next init() starts from null.
    delete m_window;
    m_window = nullptr;
    m_engine.reset();
    m_app.reset();
}

void TestAppWindow::welcomeScreenIsShownAndReadable()
{
    QCOMPARE(m_window->title(), QStringLiteral("Quarnel Vault"));
    QCOMPARE(m_window->size(), QSize(400, 700));
    QQuickItem *title = findItem(m_window, "welcomeTitle");
    QVERIFY(title);
    // The comparison is exact, including the line break and the space before the second line
    // break.
    QCOMPARE(title->property("text").toString(), QStringLiteral("Welcome to\nQuarnel Vault \n🔐"));

    // Every button is announced by its text.
    for (const char *name : {"createNewVaultButton", "restoreVaultButton"}) {
        QQuickItem *button = findItem(m_window, name);
        QVERIFY2(button, name);
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(button);
        QVERIFY(a11y);
        // A screen reader must announce exactly the visible text.
        QCOMPARE(a11y->text(QAccessible::Name), button->property("text").toString());
        QCOMPARE(a11y->role(), QAccessible::Button);
        QVERIFY(button->isEnabled());
    }
    QCOMPARE(findItem(m_window, "createNewVaultButton")->property("text").toString(),
             QStringLiteral("Create New Vault 🗄️"));
}

void TestAppWindow::welcomeButtonsAreKeyboardOperable()
{
    QQuickItem *create = findItem(m_window, "createNewVaultButton");
    QQuickItem *restore = findItem(m_window, "restoreVaultButton");
    // QTRY gives the initial focus time to settle on the first button. Tab and Backtab must then
    // move between the two buttons in both directions.
    QTRY_VERIFY(create->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Tab);
    QTRY_VERIFY(restore->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Backtab);
    QTRY_VERIFY(create->hasActiveFocus());
}

void TestAppWindow::privacyCoverFollowsTheLifecycle()
{
    QQuickItem *cover = findItem(m_window, "privacyCover");
    QVERIFY(cover);
    QVERIFY(!cover->isVisible());
    // Calls the lifecycle handler directly, with no real platform event. Each check follows it
    // synchronously, so the cover must change at once. Hidden and Inactive both show the cover;
    // only Resumed hides it.
    m_app->_onStateChanged(MyApp::LifecycleState::Hidden);
    QVERIFY(cover->isVisible());
    m_app->_onStateChanged(MyApp::LifecycleState::Inactive);
    QVERIFY(cover->isVisible());
    m_app->_onStateChanged(MyApp::LifecycleState::Resumed);
    QVERIFY(!cover->isVisible());
    // The screen beneath is untouched.
    QVERIFY(m_app->navigator()->top<WelcomeScreen>());
}

void TestAppWindow::messageBarIsDrawn()
{
    QQuickItem *bar = findItem(m_window, "messageBar");
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());
    // The final QTRY_VERIFY waits for the bar to hide again on its own after this short duration.
    m_app->navigator()->messageBar()->show(QStringLiteral("Saved ✅"), MessageBar::Success, 100);
    QVERIFY(bar->isVisible());
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(a11y);
    // The bar's accessible name carries the message text, so the message is announced.
    QCOMPARE(a11y->text(QAccessible::Name), QStringLiteral("Saved ✅"));
    QTRY_VERIFY(!bar->isVisible());
}

void TestAppWindow::dialogsAreDrawnAndRemoved()
{
    Navigator *nav = m_app->navigator();
    // The task is kept alive while the dialog is open. No one awaits its result.
    auto task = nav->showDialog(std::make_unique<NoticeDialog>());
    QTRY_VERIFY(findItem(m_window, "noticeText"));
    // Escape dismisses a dismissible dialog: the caller gets nothing.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(nav->dialogs().isEmpty());
    QTRY_VERIFY(!findItem(m_window, "noticeText"));

    auto second = nav->showDialog(std::make_unique<NoticeDialog>());
    QTRY_VERIFY(findItem(m_window, "noticeText"));
    // Replacing the whole stack must also remove an open dialog.
    nav->clearAndShow(std::make_unique<WelcomeScreen>());
    QTRY_VERIFY(!findItem(m_window, "noticeText"));
    // An invalid QVariant is how a dialog that ends without an answer reports back to the one
    // waiting for it.
    QVERIFY(!QCoro::waitFor(second).isValid());
}

QTEST_MAIN(TestAppWindow)
#include "tst_app_window.moc"
