// The clipboard clearing: marked values, one pending clearing after a burst
// of copies, and an empty clipboard a full delay after the latest copy.

#include "vault/clipboard_manager.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Reads the text currently on the application's global clipboard, so each check sees what another
// program pasting would get.
QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// The clearing delay used by every test here, so they wait about a second rather than the full
// delay; the burst test steps in 600 ms waits (6/10 of it) and allows up to 5000 ms for a signal.
constexpr int delayMs = 1000;

} // namespace

class TestClipboardManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void fullDelayIsFortyFiveSeconds();
    void copyMarksTheValueAsSecret();
    void burstLeavesOneClearingAfterTheLast();
    void clearsWhateverTheClipboardHolds();
    void quittingClearsAtOnce();
};

void TestClipboardManager::initTestCase()
{
    // Set once for the whole run; tests that change the delay put this value back before their
    // first check, because a failing check returns from the test at once.
    ClipboardManager::instance().setClearDelayForTests(delayMs);
}

void TestClipboardManager::cleanup()
{
    // Runs after every test, so no clipboard text and no pending clearing carries over into the
    // next test.
    ClipboardManager::instance()._clearClipboard();
}

void TestClipboardManager::fullDelayIsFortyFiveSeconds()
{
    ClipboardManager &manager = ClipboardManager::instance();
    // The check below expects a countdown just under 45 000 ms here, so 0 is taken to select the
    // full delay.
    manager.setClearDelayForTests(0);
    manager.copy("x");
    const int remaining = manager.remainingClearTimeMs();
    manager.setClearDelayForTests(delayMs);
    // The lower bound leaves up to a second between the copy and the reading; the upper bound
    // means the countdown never starts above the full delay.
    QVERIFY2(remaining > 44'000 && remaining <= 45'000, QByteArray::number(remaining));
}

void TestClipboardManager::copyMarksTheValueAsSecret()
{
    ClipboardManager::instance().copy("pässwörd 🔑");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), "pässwörd 🔑");
    QVERIFY(data->hasFormat("x-kde-passwordManagerHint"));
    QCOMPARE(data->data("x-kde-passwordManagerHint"), QByteArray("secret"));
}

void TestClipboardManager::burstLeavesOneClearingAfterTheLast()
{
    ClipboardManager &manager = ClipboardManager::instance();
    QSignalSpy cleared(&manager, &ClipboardManager::cleared);
    manager.copy("first");
    // 600 ms into the first copy's 1000 ms delay, so its clearing has not fired yet.
    QTest::qWait(delayMs * 6 / 10);
    manager.copy("second");
    // Started just before the last copy, so the elapsed time measures how long the clipboard held
    // "third".
    QElapsedTimer sinceLast;
    sinceLast.start();
    manager.copy("third");

    // The first copy's clearing would have run by now.
    QTest::qWait(delayMs * 6 / 10);
    QCOMPARE(cleared.count(), 0);
    QCOMPARE(clipboardText(), "third");
    QVERIFY(manager.isClearingPending());

    // Allows five delays for the one clearing that is expected about 1000 ms after "third".
    QVERIFY(cleared.wait(delayMs * 5));
    QVERIFY2(sinceLast.elapsed() >= delayMs, QByteArray::number(sinceLast.elapsed()));
    QCOMPARE(clipboardText(), QString());
    QVERIFY(!manager.isClearingPending());
    // Another 600 ms with no second signal shows that the earlier copies left no clearing of their
    // own.
    QTest::qWait(delayMs * 6 / 10);
    QCOMPARE(cleared.count(), 1);
}

void TestClipboardManager::clearsWhateverTheClipboardHolds()
{
    ClipboardManager &manager = ClipboardManager::instance();
    QSignalSpy cleared(&manager, &ClipboardManager::cleared);
    manager.copy("secret");
    // The clipboard now holds text that did not come from the manager.
    QGuiApplication::clipboard()->setText("copied elsewhere meanwhile");
    QVERIFY(cleared.wait(delayMs * 5));
    // The clearing empties the clipboard even though it no longer holds the copied value.
    QCOMPARE(clipboardText(), QString());
}

void TestClipboardManager::quittingClearsAtOnce()
{
    ClipboardManager &manager = ClipboardManager::instance();
    // A 60 s delay keeps the clearing pending until the loop quits. The short delay is restored
    // before any check, so a failure cannot leave the long one for later tests.
    manager.setClearDelayForTests(60'000);
    manager.copy("secret");
    manager.setClearDelayForTests(delayMs);
    QVERIFY(manager.isClearingPending());
    // The program's own way out: the event loop ends and aboutToQuit runs.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    // Empty long before the 60 s have passed, so the clearing ran while the application was
    // quitting.
    QCOMPARE(clipboardText(), QString());
    QVERIFY(!manager.isClearingPending());
}

QTEST_MAIN(TestClipboardManager)
#include "tst_clipboard_manager.moc"
