// The privacy cover on a real display (blur is drawn only with a GPU
// renderer): while the application is hidden, everything the window shows is
// blurred - the screen, and also open dialogs, the add-options sheet and
// message bars, which live in a layer above the screens.

#include "vault/vault_test_support.h"

#include "app/app_window.h"
#include "app/my_app.h"
#include "app/view_checks.h"
#include "vault/add_options_sheet.h"
#include "vault/password_details_dialog.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Imports the statically linked QML module, so the window created below can load its types.
Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

namespace {

// Depth-first search that checks an item before its children and returns the first one with this
// name that is actually visible, or nullptr if there is none.
QQuickItem *findShown(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name && ViewChecks::shownToTheEye(item))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findShown(child, name))
            return found;
    return nullptr;
}

// How much detail an area holds: the summed brightness steps between
// neighbouring pixels. Text and edges score high; a blur flattens them.
double sharpness(const QImage &image)
{
    // Grey bytes give one brightness per pixel. Only horizontal steps are summed: for example, a
    // row of 0, 255, 0 scores 510.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 1; x < grey.width(); ++x)
            sum += std::abs(int(line[x]) - int(line[x - 1]));
    }
    return sum;
}

} // namespace

class TestPrivacyCover : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerQmlSingletons(); }
    void coversEverythingWhileHidden_data();
    void coversEverythingWhileHidden();
};

void TestPrivacyCover::coversEverythingWhileHidden_data()
{
    // shown picks what is opened over the home screen; area names the item whose rectangle is
    // measured.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("area");
    QTest::newRow("screen") << "home" << "passwordList";
    QTest::newRow("details dialog with the password shown") << "details" << "detailValue_password";
    QTest::newRow("add-options sheet") << "sheet" << "newCategoryOption";
    QTest::newRow("message bar") << "message" << "messageBar";
}

void TestPrivacyCover::coversEverythingWhileHidden()
{
    QFETCH(QString, shown);
    QFETCH(QString, area);
    // A fresh database with one entry, so that the home screen's count reaches exactly 1.
    await(db().closeAndDeleteDatabase());
    const VaultKey key = randomVaultKey();
    addEntry(key, {"Bank of Examples", "someone@example.com", "Correct-Horse-Battery-Staple", "A note with words",
                   {}, {}});

    MyApp app(false);
    app.start();
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window(createAppWindow(engine, &app));
    QVERIFY(window);
    showCentred(window.get());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *home = static_cast<MyHomePage *>(app.navigator()->clearAndShow(std::make_unique<MyHomePage>(key)));
    QTRY_VERIFY_WITH_TIMEOUT(!home->isLoading() && home->totalCount() == 1, 10000);

    if (shown == "details") {
        home->openDetails(0);
        QTRY_VERIFY(app.navigator()->topDialog<PasswordDetailsDialog>());
        // The password is revealed so that its own text is inside the measured area.
        app.navigator()->topDialog<PasswordDetailsDialog>()->togglePasswordRevealed();
    } else if (shown == "sheet") {
        home->showAddOptions();
    } else if (shown == "message") {
        // A 60 s duration keeps the bar up for the whole test.
        app.navigator()->messageBar()->show("Password copied, and more words to read", MessageBar::Success, 60'000);
    }
    QQuickItem *root = window->contentItem();
    QQuickItem *target = nullptr;
    // The assignment inside QTRY is retried until the named item shows.
    QTRY_VERIFY((target = findShown(root, area)) != nullptr);
    QTest::qWait(500); // opening transitions
    QVERIFY(QQuickTest::qWaitForPolish(window.get()));
    // Clipped to the window, so the grabbed copy holds only drawn pixels.
    const QRect rect = ViewChecks::sceneRect(target).toAlignedRect().intersected(QRect(QPoint(), window->size()));
    QVERIFY(!rect.isEmpty());

    const double clear = sharpness(window->grabWindow().copy(rect));
    // At least 20 per pixel row, for example over 800 for a 40 px tall area, so there is real
    // detail whose loss can be measured.
    QVERIFY2(clear > 20 * rect.height(), "nothing readable to cover");
    // The hidden state is reported directly, and sharpness must fall below a quarter of its clear
    // value.
    app._onStateChanged(MyApp::LifecycleState::Hidden);
    double covered = clear;
    QTRY_VERIFY2((covered = sharpness(window->grabWindow().copy(rect))) < clear / 4,
                 qPrintable(QStringLiteral("sharpness %1 of %2 while hidden").arg(covered).arg(clear)));

    app._onStateChanged(MyApp::LifecycleState::Resumed);
    // Resuming must bring back at least 90 % of the clear sharpness, so the cover is removed
    // again.
    QTRY_VERIFY(sharpness(window->grabWindow().copy(rect)) > clear * 0.9);
}

QTEST_MAIN(TestPrivacyCover)
#include "tst_privacy_cover.moc"
