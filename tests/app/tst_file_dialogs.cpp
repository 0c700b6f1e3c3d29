// The shared file dialogs, shown for real: a full path typed into the file
// name field is what the caller gets, Escape and a vault close cancel, every
// control a keyboard user can reach has an accessible name, and the test
// responder answers without showing anything.

#include "app/auto_lock_service.h"
#include "app/file_dialogs.h"
#include "common/app_error.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QCoroTask>

namespace {

// Filled in by collect(): `done` is set last, `path` holds the answer, and `error` holds the
// message of a failure.
struct Outcome
{
    bool done = false;
    std::optional<QString> path;
    QString error;
};

// Turns the dialog's answer (or failure) into a value the test can poll.
QCoro::Task<> collect(QCoro::Task<std::optional<QString>> asking, Outcome *outcome)
{
    // An AppError becomes a message, and `done` is still set, so a failing dialog does not leave
    // the test polling until it times out.
    try {
        outcome->path = co_await asking;
    } catch (const AppError &error) {
        outcome->error = error.message();
    }
    outcome->done = true;
}

QFileDialog *visibleDialog()
{
    // Only a visible QFileDialog counts. A hidden one that still exists as a top-level widget is
    // ignored.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

QFileDialog *shownDialog()
{
    QFileDialog *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = visibleDialog()) != nullptr; }, 5000);
    // Null when no dialog became visible within 5000 ms.
    return found;
}

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    // An empty string when the widget has no accessible interface, so the caller sees it as
    // unnamed.
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Accessibility is switched on once for all tests, so widgets get interfaces with names.
    void initTestCase() { QAccessible::setActive(true); }
    // Drops any responder a test installed, so the next test shows real dialogs.
    void cleanup() { FileDialogs::setResponderForTests({}); }

    void typedFullPathIsTheAnswer_data();
    void typedFullPathIsTheAnswer();
    void escapeCancels();
    void closingTheVaultCancels();
    void everyReachableControlHasAName();
    void responderAnswersWithoutADialog();
};

void TestFileDialogs::typedFullPathIsTheAnswer_data()
{
    QTest::addColumn<bool>("saving");
    QTest::newRow("save") << true;
    QTest::newRow("open") << false;
}

void TestFileDialogs::typedFullPathIsTheAnswer()
{
    QFETCH(bool, saving);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // The file lives in a separate temporary directory, so the answer can only match if the full
    // typed path is used.
    const QString path = elsewhere.filePath(saving ? QStringLiteral("new export.csv")
                                                   : QStringLiteral("to import.csv"));
    // Opening needs an existing file, so an empty one is created first.
    if (!saving) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    Outcome outcome;
    auto asking = saving ? FileDialogs::askSaveFilePath(QStringLiteral("Save it"), QStringLiteral("suggested.csv"),
                                                        QStringLiteral("CSV (*.csv)"))
                         : FileDialogs::askOpenFilePath(QStringLiteral("Open it"), QStringLiteral("CSV (*.csv)"));
    // The task is kept in a variable so the coroutine keeps running until the dialog answers.
    auto collecting = collect(std::move(asking), &outcome);

    QFileDialog *dialog = shownDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), saving ? QStringLiteral("Save it") : QStringLiteral("Open it"));
    QVERIFY(dialog->isModal());
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    if (saving)
        QCOMPARE(field->text(), QStringLiteral("suggested.csv"));
    QVERIFY(!accessibleName(field).isEmpty());

    // The keyboard user starts in the name field, replaces it with a full
    // path and presses Enter.
    QTRY_VERIFY(field->hasFocus());
    // Selecting all first makes the typed path replace the suggested name instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, path);
    QTest::keyClick(field, Qt::Key_Return);

    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.path, std::optional<QString>(path));
    // Once the answer is in, the count of open dialogs must fall back to zero.
    QTRY_COMPARE(FileDialogs::openCount(), 0);
}

void TestFileDialogs::escapeCancels()
{
    Outcome outcome;
    auto collecting =
        collect(FileDialogs::askSaveFilePath(QStringLiteral("Save it"), QStringLiteral("a.csv")), &outcome);
    QFileDialog *dialog = shownDialog();
    QVERIFY(dialog);
    // Escape gives an empty optional, not an error message.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.path, std::nullopt);
}

void TestFileDialogs::closingTheVaultCancels()
{
    Outcome outcome;
    auto collecting =
        collect(FileDialogs::askSaveFilePath(QStringLiteral("Save it"), QStringLiteral("a.csv")), &outcome);
    QVERIFY(shownDialog());
    QCOMPARE(FileDialogs::openCount(), 1);
    // Closing with no navigator and no screen must still cancel the open dialog.
    AutoLockService::instance().closeVault(nullptr, nullptr);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.path, std::nullopt);
    // The dialog must also close, not only report a cancellation.
    QTRY_VERIFY(!visibleDialog());
}

void TestFileDialogs::everyReachableControlHasAName()
{
    Outcome outcome;
    auto collecting =
        collect(FileDialogs::askSaveFilePath(QStringLiteral("Save it"), QStringLiteral("a.csv")), &outcome);
    QFileDialog *dialog = shownDialog();
    QVERIFY(dialog);

    // Walk the Tab chain once round, as a keyboard user would.
    QStringList unnamed;
    // Waits until the dialog has given focus to some widget, which is where the walk starts.
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget *start = QApplication::focusWidget();
    QWidget *current = start;
    // At most 40 steps, so a Tab chain that never returns to its start ends the loop instead of
    // hanging.
    for (int i = 0; i < 40; ++i) {
        if (accessibleName(current).trimmed().isEmpty())
            unnamed << (current->objectName().isEmpty() ? QString::fromLatin1(current->metaObject()->className())
                                                        : current->objectName());
        QTest::keyClick(current, Qt::Key_Tab);
        current = QApplication::focusWidget();
        // A null focus widget also ends the walk. The comparison below then fails, because it is
        // not the start.
        if (!current || current == start)
            break;
    }
    // The chain must come back to where it began, proving the walk went once round.
    QCOMPARE(current, start);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));

    // Rejecting ends the dialog so the coroutine finishes before the test returns.
    dialog->reject();
    QTRY_VERIFY(outcome.done);
}

void TestFileDialogs::responderAnswersWithoutADialog()
{
    QList<FileDialogRequest> requests;
    // While this responder is set, the asks call it with the request and return its answer, and
    // show no dialog.
    FileDialogs::setResponderForTests([&](const FileDialogRequest &request) -> std::optional<QString> {
        requests << request;
        if (request.mode == FileDialogRequest::Mode::Open)
            return std::nullopt;
        return QStringLiteral("/chosen/path.csv");
    });
    // waitFor blocks on the task, so the responder's answer is ready on the next line.
    const std::optional<QString> saved = QCoro::waitFor(
        FileDialogs::askSaveFilePath(QStringLiteral("Save"), QStringLiteral("s.csv"), QStringLiteral("CSV (*.csv)")));
    const std::optional<QString> opened = QCoro::waitFor(FileDialogs::askOpenFilePath(QStringLiteral("Open")));
    QCOMPARE(saved, std::optional<QString>(QStringLiteral("/chosen/path.csv")));
    QCOMPARE(opened, std::nullopt);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].title, QStringLiteral("Save"));
    QCOMPARE(requests[0].suggestedName, QStringLiteral("s.csv"));
    QCOMPARE(requests[0].nameFilter, QStringLiteral("CSV (*.csv)"));
    // The responder path opens no real dialog at any point.
    QCOMPARE(FileDialogs::openCount(), 0);
}

QTEST_MAIN(TestFileDialogs)
#include "tst_file_dialogs.moc"
