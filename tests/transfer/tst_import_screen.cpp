// The import screen through the Navigator, without rendering: the states,
// the display name, the result, "Import another file", closing meanwhile,
// and the row counter.

#include "import_test_support.h"

#include "app/navigator.h"
#include "common/app_error.h"
#include "common/diagnostics.h"
#include "app/screen.h"
#include "app/file_dialogs.h"
#include "transfer/csv_file_picker.h"
#include "transfer/import_screen.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Stands for the settings screen below the import screen.
class StandIn : public Screen
{
public:
    // No view is needed, because the tests never render anything.
    QUrl viewUrl() const override { return {}; }
};

// This coroutine completes at once with the given path, so a test's answer reaches the screen
// through the same co_await as a real dialog's.
QCoro::Task<std::optional<QString>> answer(std::optional<QString> path)
{
    co_return path;
}

CsvImportService::FilePicker pickerFor(std::optional<QString> path, int *calls = nullptr)
{
    // When calls is non-null, each picker invocation increments it, so a test can check how often
    // the dialog was asked for.
    return [path, calls]() {
        if (calls)
            ++*calls;
        return answer(path);
    };
}

QCoro::Task<std::optional<QString>> failToOpen()
{
    // The co_return makes this function a coroutine, so the exception is raised inside the task's
    // body rather than in an ordinary call.
    throw AppError(QStringLiteral("no display"));
    co_return std::nullopt;
}

bool waitFinished(ImportScreen *screen)
{
    // This polls for up to 20 seconds and returns false on timeout, so the QVERIFY fails instead
    // of hanging.
    return QTest::qWaitFor([screen] { return screen->importState() == ImportScreen::ImportState::Finished; }, 20'000);
}

} // namespace

class TestImportScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cancelledDialogChangesNothing();
    void dialogThatCannotOpenStaysIdle();
    void importShowsNameThenResult();
    void openDialogAsksForACsvFile();
    void problemsAreListedInOrder();
    void importAnotherFileStartsAfresh();
    void backToSettingsClosesTheScreen();
    void closingMeanwhileDropsTheResultButStoresTheRows();
    void rowCounterRunsWhileImporting();

private:
    // init replaces the key before each test, together with a fresh database.
    VaultKey m_key;
};

void TestImportScreen::init()
{
    await(db().closeAndDeleteDatabase());
    m_key = randomVaultKey();
}

void TestImportScreen::cancelledDialogChangesNothing()
{
    Navigator nav;
    nav.push(std::make_unique<StandIn>());
    int calls = 0;
    // push takes ownership and returns a raw pointer to the screen. The tests use that pointer
    // while the screen stays on the Navigator.
    auto *screen = nav.push(std::make_unique<ImportScreen>(m_key, pickerFor(std::nullopt, &calls)));
    QSignalSpy changes(screen, &ImportScreen::importStateChanged);
    // The tests await the underscore-prefixed task form directly. Other tests call selectCsvFile
    // and poll with waitFinished instead.
    QCoro::waitFor(screen->_selectCsvFile());
    QCOMPARE(calls, 1);
    QCOMPARE(screen->importState(), ImportScreen::ImportState::Idle);
    QCOMPARE(screen->displayName(), QString());
    QVERIFY(!screen->hasResult());
    // A cancelled dialog never leaves Idle, so no state-change signal is emitted.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(nav.top<ImportScreen>(), screen);
}

void TestImportScreen::dialogThatCannotOpenStaysIdle()
{
    Navigator nav;
    nav.push(std::make_unique<StandIn>());
    DiagnosticCapture log;
    auto *screen = nav.push(std::make_unique<ImportScreen>(m_key, [] { return failToOpen(); }));
    QCoro::waitFor(screen->_selectCsvFile());
    QCOMPARE(screen->importState(), ImportScreen::ImportState::Idle);
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().contains("no display"));
    // The failure is written to the diagnostic log only and is not shown on the message bar.
    QVERIFY(nav.messageBar()->history().isEmpty());
}

void TestImportScreen::importShowsNameThenResult()
{
    QTemporaryDir dir;
    // The nested folders show that displayName keeps only the file name, without any directories.
    QVERIFY(QDir(dir.path()).mkpath("nested/deeper"));
    const QString path = dir.filePath("nested/deeper/my export.csv");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("site,username,password\nA,a,p\nB,b,q\n");
    }
    Navigator nav;
    nav.push(std::make_unique<StandIn>());
    auto *screen = nav.push(std::make_unique<ImportScreen>(m_key, pickerFor(path)));
    QList<ImportScreen::ImportState> states;
    QStringList names;
    connect(screen, &ImportScreen::importStateChanged, this, [&] {
        states << screen->importState();
        names << screen->displayName();
    });
    screen->selectCsvFile();
    QVERIFY(waitFinished(screen));
    // Exactly two transitions happen: Importing, then Finished.
    QCOMPARE(states, (QList<ImportScreen::ImportState>{ImportScreen::ImportState::Importing,
                                                       ImportScreen::ImportState::Finished}));
    QCOMPARE(names.first(), QStringLiteral("my export.csv"));
    QVERIFY(screen->hasResult());
    QCOMPARE(screen->importedCount(), 2);
    // totalRows counts data rows only, not the header.
    QCOMPARE(screen->totalRows(), 2);
    QCOMPARE(screen->errors(), QStringList());
    QCOMPARE(storedEntries(m_key).size(), 2);
}

void TestImportScreen::openDialogAsksForACsvFile()
{
    ImportFile file("site,username,password\nA,a,p\n");
    QList<FileDialogRequest> requests;
    FileDialogs::setResponderForTests([&](const FileDialogRequest &request) -> std::optional<QString> {
        requests.append(request);
        return file.path();
    });
    Navigator nav;
    nav.push(std::make_unique<StandIn>());
    // This uses the real open-dialog picker, and the test responder supplies the path.
    auto *screen = nav.push(std::make_unique<ImportScreen>(m_key, CsvFilePicker::openDialog));
    screen->selectCsvFile();
    QVERIFY(waitFinished(screen));
    // TestImportScreen has no cleanup slot, so the global responder is cleared here, before any
    // check can fail and leave it set.
    FileDialogs::setResponderForTests({});
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().mode, FileDialogRequest::Mode::Open);
    QCOMPARE(requests.first().title, QString());
    QCOMPARE(requests.first().nameFilter, QStringLiteral("CSV (*.csv)"));
    QCOMPARE(screen->importedCount(), 1);
}

void TestImportScreen::problemsAreListedInOrder()
{
    Navigator nav;
    nav.push(std::make_unique<StandIn>());
    auto *screen = nav.push(std::make_unique<ImportScreen>(m_key, pickerFor(std::nullopt)));
    // The rows made only of commas or spaces are not counted, so totalRows is 3 (A, B, C). Only B
    // is stored, and A and C, which have fewer fields than the header, are reported as rows 2 and
    // 4.
    ImportFile file("site,username,password\nA,a\n,,,\nB,b,p\n,,\n, , \nC\n");
    QCoro::waitFor(screen->_importFile(file.path()));
    QCOMPARE(screen->importState(), ImportScreen::ImportState::Finished);
    QCOMPARE(screen->errors(), (QStringList{AppLocalizations::of()->importErrorRowSkippedFormat(2),
                                            AppLocalizations::of()->importErrorRowSkippedFormat(4)}));
    QCOMPARE(screen->importedCount(), 1);
    QCOMPARE(screen->totalRows(), 3);

    // Header only: 0 of 0 and one line.
    screen->importAnotherFile();
    ImportFile headerOnly("site,username,password\n");
    QCoro::waitFor(screen->_importFile(headerOnly.path()));
    // A file with only a header gives a single error and a count of 0 out of 0.
    QCOMPARE(screen->errors(), QStringList{AppLocalizations::of()->importErrorCsvEmptyOrHeaderOnly()});
    QCOMPARE(screen->importedCount(), 0);
    QCOMPARE(screen->totalRows(), 0);
}

void TestImportScreen::importAnotherFileStartsAfresh()
{
    Navigator nav;
    nav.push(std::make_unique<StandIn>());
    auto *screen = nav.push(std::make_unique<ImportScreen>(m_key, pickerFor(std::nullopt)));
    ImportFile bad("site,username,password\nA\n");
    QCoro::waitFor(screen->_importFile(bad.path()));
    QCOMPARE(screen->errors().size(), 1);

    // Resetting clears the state, the result and the name together, so the second import starts as
    // if from a freshly opened screen.
    screen->importAnotherFile();
    QCOMPARE(screen->importState(), ImportScreen::ImportState::Idle);
    QVERIFY(!screen->hasResult());
    QCOMPARE(screen->displayName(), QString());

    ImportFile good("site,username,password\nB,b,p\n", "second.csv");
    QCoro::waitFor(screen->_importFile(good.path()));
    QCOMPARE(screen->displayName(), QStringLiteral("second.csv"));
    QCOMPARE(screen->errors(), QStringList());
    QCOMPARE(screen->importedCount(), 1);
    QCOMPARE(screen->totalRows(), 1);
}

void TestImportScreen::backToSettingsClosesTheScreen()
{
    Navigator nav;
    auto *below = nav.push(std::make_unique<StandIn>());
    auto *screen = nav.push(std::make_unique<ImportScreen>(m_key, pickerFor(std::nullopt)));
    ImportFile file("site,username,password\nA,a,p\n");
    QCoro::waitFor(screen->_importFile(file.path()));
    screen->backToSettings();
    // Going back pops the import screen and leaves the screen below it current.
    QCOMPARE(nav.current(), below);
}

void TestImportScreen::closingMeanwhileDropsTheResultButStoresTheRows()
{
    QByteArray csv("site,username,password\n");
    for (int i = 0; i < 200; ++i)
        csv += QStringLiteral("S%1,u%1,p%1\n").arg(i).toUtf8();
    ImportFile file(csv);
    Navigator nav;
    auto *below = nav.push(std::make_unique<StandIn>());
    // QPointer becomes null once the screen is destroyed, so the test can see the deletion without
    // a dangling pointer.
    QPointer<ImportScreen> screen = nav.push(std::make_unique<ImportScreen>(m_key, pickerFor(std::nullopt)));
    int stateChanges = 0;
    connect(screen, &ImportScreen::importStateChanged, this, [&] { ++stateChanges; });
    // The task runs until its first suspension, so the state is already Importing when this
    // returns. The 200 rows keep the import running while the screen is popped.
    auto importing = screen->_importFile(file.path());
    QCOMPARE(stateChanges, 1); // importing
    nav.pop(screen);
    QCOMPARE(nav.current(), below);
    QCoro::waitFor(importing);
    // Closing the screen does not stop the import: all 200 rows are stored.
    QCOMPARE(storedEntries(m_key).size(), 200);
    // QTRY polls, because the screen is gone only some time after the import ends.
    QTRY_VERIFY(screen.isNull());
    // No Finished transition and no message follow once the screen has closed.
    QCOMPARE(stateChanges, 1);
    QVERIFY(nav.messageBar()->history().isEmpty());
}

void TestImportScreen::rowCounterRunsWhileImporting()
{
    QByteArray csv("site,username,password\n");
    for (int i = 0; i < 300; ++i)
        csv += QStringLiteral("S%1,u%1,p%1\n").arg(i).toUtf8();
    ImportFile file(csv);
    Navigator nav;
    nav.push(std::make_unique<StandIn>());
    auto *screen = nav.push(std::make_unique<ImportScreen>(m_key, pickerFor(std::nullopt)));
    QList<QPair<int, int>> seen;
    bool seenWhileImporting = false;
    connect(screen, &ImportScreen::progressChanged, this, [&] {
        // Each progress signal records the pair (rows done, rows total).
        seen.append({screen->rowsDone(), screen->rowsTotal()});
        if (screen->importState() == ImportScreen::ImportState::Importing && screen->rowsDone() > 0)
            seenWhileImporting = true;
    });
    QCoro::waitFor(screen->_importFile(file.path()));
    QVERIFY(seenWhileImporting);
    // The last report is 300 of 300, and the loop below checks that the done count never
    // decreases.
    QCOMPARE(seen.last(), qMakePair(300, 300));
    for (qsizetype i = 1; i < seen.size(); ++i)
        QVERIFY(seen.at(i).first >= seen.at(i - 1).first);
}

QTEST_GUILESS_MAIN(TestImportScreen)
#include "tst_import_screen.moc"
