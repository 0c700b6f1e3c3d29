// The import view in the real application window: it loads without QML
// warnings, works from the keyboard and with the mouse through idle,
// importing and finished, and every control carries an accessible name.

#include "import_test_support.h"

#include "app/app_window.h"
#include "app/quick_item_search.h"
#include "app/my_app.h"
#include "app/navigator.h"
#include "transfer/import_screen.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Registers the statically linked QML plugin named here, so that the application window's QML can
// load its module.
Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

using namespace QuickItemSearch;

namespace {

// Completes at once with the given path. The screen receives it as the chosen file, so no real
// file chooser is involved.
QCoro::Task<std::optional<QString>> answer(std::optional<QString> path)
{
    co_return path;
}

// Walks the visible items depth-first, pruning hidden subtrees. Each button or progress bar whose
// accessible name is blank is reported by its objectName, or by its class name when it has none.
void controlsWithoutName(QQuickItem *item, QStringList &missing)
{
    if (!reallyVisible(item))
        return;
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickProgressBar")) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        if (name.trimmed().isEmpty())
            missing << (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                     : item->objectName());
    }
    for (QQuickItem *child : item->childItems())
        controlsWithoutName(child, missing);
}

class ViewFixture
{
public:
    // If the window cannot be created, the constructor stops early and ready() later fails. The
    // lambda copies path, so every request the screen makes answers the same file, which the test
    // rewrites between imports.
    ViewFixture(const VaultKey &key, const QString &path)
        : app(false)
    {
        app.start();
        window = createAppWindow(engine, &app);
        if (!window)
            return;
        window->show();
        screen = static_cast<ImportScreen *>(app.navigator()->clearAndShow(
            std::make_unique<ImportScreen>(key, [path] { return answer(path); })));
    }
    ~ViewFixture() { delete window; }

    // Waits until the window is exposed and the select button exists, for at most 10 seconds.
    bool ready()
    {
        return window && QTest::qWaitForWindowExposed(window)
               && QTest::qWaitFor([this] { return item("selectCsvFileButton") != nullptr; }, 10'000);
    }
    QQuickItem *item(const QString &name) { return find(window, name); }
    QString text(const QString &name)
    {
        QQuickItem *found = item(name);
        // A missing item yields this text, so a failed QCOMPARE shows it plainly.
        return found ? found->property("text").toString() : QStringLiteral("<not shown>");
    }
    QString focusName() const { return QuickItemSearch::focusName(window); }
    // Waiting for polish makes the item's geometry current before clicking. A missing or disabled
    // target returns false, so the test fails instead of clicking on nothing. The click lands at
    // the centre of the target, mapped into scene coordinates.
    bool click(const QString &name)
    {
        if (!QQuickTest::qWaitForPolish(window))
            return false;
        QQuickItem *target = item(name);
        if (!target || !target->isEnabled())
            return false;
        QTest::mouseClick(window, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        return true;
    }
    QStringList unnamedControls()
    {
        QStringList missing;
        controlsWithoutName(window->contentItem(), missing);
        return missing;
    }

    QQmlEngine engine;
    MyApp app;
    QQuickWindow *window = nullptr;
    ImportScreen *screen = nullptr;
};

} // namespace

class TestImportView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void importFromTheKeyboardThenAnotherWithTheMouse();
};

void TestImportView::initTestCase()
{
    registerQmlSingletons();
    QAccessible::setActive(true);
}

void TestImportView::init()
{
    // Any warning at all, including QML warnings, fails the test; init runs this before each test.
    QTest::failOnWarning(QRegularExpression(".*"));
    await(db().closeAndDeleteDatabase());
}

void TestImportView::importFromTheKeyboardThenAnotherWithTheMouse()
{
    AppLocalizations *texts = AppLocalizations::of();
    const VaultKey key = randomVaultKey();
    // One good row and one short row: 1 imported of 2, with one error.
    QByteArray csv("site,username,password\nA,a,p\nshort\n");
    ImportFile file(csv, "people.csv");
    ViewFixture f(key, file.path());
    QVERIFY(f.ready());

    QCOMPARE(f.text("formatTitle"), texts->importCsvFormatTitle());
    QCOMPARE(f.text("formatInstructions"), texts->importCsvFormatInstructions());
    QCOMPARE(f.text("importTitle"), texts->importPasswordsTitle());
    QVERIFY(f.item("importBackButton"));
    QCOMPARE(f.unnamedControls(), QStringList());
    QTRY_COMPARE(f.focusName(), QStringLiteral("selectCsvFileButton"));

    // Enter on the focused button opens the (answered) dialog and imports.
    QTest::keyClick(f.window, Qt::Key_Return);
    QTRY_VERIFY(f.item("finishedView"));
    QVERIFY(!f.item("idleView"));
    QCOMPARE(f.text("completedTitle"), texts->importCompletedTitle());
    QCOMPARE(f.text("summaryText"), texts->importSuccessSummary(1, 2));
    QVERIFY(f.item("warningIcon"));
    QVERIFY(!f.item("successIcon"));
    QVERIFY(f.item("errorCard"));
    QCOMPARE(f.text("errorsHeading"), texts->importDetailsAndErrors());
    QCOMPARE(f.item("errorList")->property("count").toInt(), 1);
    QVERIFY(!f.item("duplicatesText"));
    QCOMPARE(f.unnamedControls(), QStringList());
    QTRY_COMPARE(f.focusName(), QStringLiteral("importAnotherFileButton"));

    // Back to idle with the mouse; the second file has no problems, and its
    // row that the vault holds already is skipped, in one line of its own.
    QVERIFY(f.click("importAnotherFileButton"));
    QTRY_VERIFY(f.item("idleView"));
    QTRY_COMPARE(f.focusName(), QStringLiteral("selectCsvFileButton"));
    // The same path now holds B, which is new, and A, which is already stored: 1 imported, 1
    // duplicate, with no errors.
    QFile out(file.path());
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("site,username,password\nB,b,q\nA,a,p\n");
    out.close();
    QVERIFY(f.click("selectCsvFileButton"));
    QTRY_VERIFY(f.item("finishedView"));
    QCOMPARE(f.text("summaryText"), texts->importSuccessSummary(1, 2));
    QCOMPARE(f.text("duplicatesText"), texts->importDuplicatesSkipped(1));
    QVERIFY(f.item("successIcon"));
    QVERIFY(!f.item("warningIcon"));
    QVERIFY(!f.item("errorCard"));
    QCOMPARE(f.text("backToSettingsButton"), texts->importBackToSettingsButton());
    // A from the first import and B from the second.
    QCOMPARE(storedEntries(key).size(), 2);
}

QTEST_MAIN(TestImportView)
#include "tst_import_view.moc"
