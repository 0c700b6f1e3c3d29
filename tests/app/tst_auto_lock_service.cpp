/*
 * Tests the auto-lock service singleton against a Navigator that holds test screens. A "minute" of
 * idle time is scaled to 20 ms, so locks arrive within a fraction of a second. init() resets the
 * singleton and clears the settings; each test then builds its own Navigator, attaches the service
 * with attachAutoLock() and calls vaultOpened() to start an idle period. The checks cover how
 * stored minutes become a timer interval (absent, zero, out of range), that a lock leaves only a
 * login screen and no dialogs, that repeated resets leave one timer, that input restarts the
 * period, and that every way of closing the vault ends the period before vaultClosed() is
 * received.
 */
#include "access/login_screen.h"
#include "app/activity_hook.h"
#include "app/auto_lock_service.h"
#include "app/first_screen.h"
#include "app/navigator.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QCoroTask>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

// At this scale the default of 5 minutes is 100 ms and 1 minute is 20 ms, well inside the 2000 ms
// waits below.
constexpr int msPerMinute = 20; // a "minute" of the idle timer in these tests

// Occupies the stack like a screen holding the vault. A QPointer to one of these going null shows
// that the lock destroyed it.
class VaultScreen : public Screen
{
    Q_OBJECT
public:
    QUrl viewUrl() const override { return view("test/Vault.qml"); }
};

// Reports itself as not dismissible. In lockClearsScreensAndDialogs the lock is the only thing
// that ends it.
class EditorDialog : public Dialog
{
    Q_OBJECT
public:
    QUrl viewUrl() const override { return view("test/Editor.qml"); }
    bool dismissible() const override { return false; }
};

// Suspends until the dialog ends and then records whether the answer was an invalid QVariant, the
// result of a dialog closed without an answer. The flag must outlive the task.
QCoro::Task<> openEditor(Navigator *navigator, bool *answeredNothing)
{
    auto shown = navigator->showDialog(std::make_unique<EditorDialog>());
    const QVariant answer = co_await shown;
    *answeredNothing = !answer.isValid();
}

// Blocks until the store's asynchronous write is done. With no value it clears the whole store,
// not only this key.
void setMinutes(std::optional<int> minutes)
{
    SettingsStore &store = SettingsStore::instance();
    if (minutes)
        QCoro::waitFor(store.setInt(SettingsKeys::autoLockMinutes, *minutes));
    else
        QCoro::waitFor(store.clear());
}

} // namespace

class TestAutoLockService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void idleTime_data();
    void idleTime();
    void outOfRangeIdleTimeMeansDefault_data();
    void outOfRangeIdleTimeMeansDefault();
    void noLockWhileNoVaultIsOpen();
    void lockClearsScreensAndDialogs();
    void burstOfResetsLeavesOneTimer();
    void activityRestartsThePeriod_data();
    void activityRestartsThePeriod();
    void changedIdleTimeTakesEffectAtReset();
    void closingTheVaultEndsTheIdlePeriod_data();
    void closingTheVaultEndsTheIdlePeriod();
};

void TestAutoLockService::init()
{
    // The singleton outlives every test, so its state and scaled minute are set anew here before
    // each one.
    AutoLockService::instance().resetForTests();
    AutoLockService::instance().setMillisecondsPerMinute(msPerMinute);
    setMinutes(std::nullopt);
}

void TestAutoLockService::idleTime_data()
{
    QTest::addColumn<std::optional<int>>("minutes");
    QTest::addColumn<int>("expectedMs");
    QTest::newRow("absent means 5") << std::optional<int>() << 5 * msPerMinute;
    QTest::newRow("1") << std::optional<int>(1) << msPerMinute;
    QTest::newRow("10") << std::optional<int>(10) << 10 * msPerMinute;
    // The row gives -1 as the expected interval for "no timer". The test then also waits three
    // minutes to confirm that no lock came.
    QTest::newRow("0 means never") << std::optional<int>(0) << -1;
}

void TestAutoLockService::idleTime()
{
    QFETCH(std::optional<int>, minutes);
    QFETCH(int, expectedMs);
    setMinutes(minutes);
    Navigator nav;
    nav.push(std::make_unique<VaultScreen>());
    AutoLockService &service = AutoLockService::instance();
    attachAutoLock(&nav);
    service.vaultOpened();
    QCOMPARE(service.pendingIntervalMs(), expectedMs);
    if (expectedMs < 0) {
        QTest::qWait(3 * msPerMinute);
        // No lock happened: the vault screen is still on top.
        QVERIFY(nav.top<VaultScreen>());
    }
}

void TestAutoLockService::outOfRangeIdleTimeMeansDefault_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("expectedMinutes");
    // With real minutes, where the millisecond count overflows.
    QTest::newRow("largest that fits") << QByteArray("35791") << 35791;
    // In milliseconds, 35791 × 60000 = 2,147,460,000 still fits under INT_MAX (2,147,483,647), but
    // 35792 × 60000 = 2,147,520,000 does not.
    QTest::newRow("one more minute") << QByteArray("35792") << 5;
    // 71583 × 60000 = 4,294,980,000, which wrapped mod 2³² leaves 12,704 ms. A wrapped product
    // would look like a valid short timeout, so the stored value must fall back to the default.
    QTest::newRow("would wrap to 12.7 s") << QByteArray("71583") << 5;
    QTest::newRow("beyond an int") << QByteArray("10000000000") << 5;
    QTest::newRow("negative") << QByteArray("-3") << 5;
}

void TestAutoLockService::outOfRangeIdleTimeMeansDefault()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, expectedMinutes);
    {
        QFile file(SettingsStore::instance().filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes the JSON file directly, with the key prefix the store itself uses. This lets
        // values that setInt would never store reach the store's reader.
        file.write("{\"" + SettingsStore::keyPrefix.toUtf8() + SettingsKeys::autoLockMinutes + "\": " + stored + "}");
    }
    // Drops the store singleton so the next use reads the file just written.
    SettingsStore::resetInstanceForTests();
    constexpr int realMinute = 60'000;
    Navigator nav;
    nav.push(std::make_unique<VaultScreen>());
    AutoLockService &service = AutoLockService::instance();
    // Real minutes are needed here, because the overflow only arises with 60,000 ms per minute.
    service.setMillisecondsPerMinute(realMinute);
    attachAutoLock(&nav);
    service.vaultOpened();
    QCOMPARE(service.pendingIntervalMs(), expectedMinutes * realMinute);
    service.resetForTests();
}

void TestAutoLockService::noLockWhileNoVaultIsOpen()
{
    Navigator nav;
    nav.push(std::make_unique<VaultScreen>());
    AutoLockService &service = AutoLockService::instance();
    attachAutoLock(&nav);
    // Before vaultOpened(), a reset starts no timer: there is no idle period to restart.
    service.resetTimer();
    QVERIFY(!service.isTimerPending());

    setMinutes(1);
    service.vaultOpened();
    QSignalSpy locked(&service, &AutoLockService::locked);
    QVERIFY(locked.wait(2000));
    // Every lock ends the idle period until the next unlock.
    QVERIFY(!service.isArmed());
    service.resetTimer();
    QVERIFY(!service.isTimerPending());
}

void TestAutoLockService::lockClearsScreensAndDialogs()
{
    setMinutes(1);
    Navigator nav;
    nav.push(std::make_unique<VaultScreen>());
    // Only a QPointer can show later that the lock destroyed this screen.
    QPointer<Screen> details = nav.push(std::make_unique<VaultScreen>());
    bool answeredNothing = false;
    // The coroutine stays suspended inside the dialog, and the task held in `editor` keeps it
    // alive until the lock ends the dialog.
    auto editor = openEditor(&nav, &answeredNothing);
    QCOMPARE(nav.dialogs().size(), 1);

    AutoLockService &service = AutoLockService::instance();
    attachAutoLock(&nav);
    service.vaultOpened();
    QSignalSpy locked(&service, &AutoLockService::locked);
    QVERIFY(locked.wait(2000));

    // Both test screens are replaced by a single login screen.
    QCOMPARE(nav.screens().size(), 1);
    QVERIFY(nav.top<LoginScreen>());
    QVERIFY(nav.dialogs().isEmpty());
    QTRY_VERIFY(answeredNothing);
    QTRY_VERIFY(!details); // the screens holding the key are gone
}

void TestAutoLockService::burstOfResetsLeavesOneTimer()
{
    setMinutes(2);
    Navigator nav;
    nav.push(std::make_unique<VaultScreen>());
    AutoLockService &service = AutoLockService::instance();
    attachAutoLock(&nav);
    service.vaultOpened();
    QSignalSpy locked(&service, &AutoLockService::locked);
    // 200 resets in a row. If each one left its own timer behind, more locks would follow the
    // first.
    for (int i = 0; i < 200; ++i)
        service.resetTimer();
    QVERIFY(service.isTimerPending());
    QVERIFY(locked.wait(2000));
    // Three more 2-minute periods pass after the lock. A second lock in that time would mean a
    // timer survived.
    QTest::qWait(6 * msPerMinute);
    QCOMPARE(locked.count(), 1);
}

void TestAutoLockService::activityRestartsThePeriod_data()
{
    QTest::addColumn<bool>("keyPress");
    QTest::newRow("pointer press") << false;
    QTest::newRow("key press") << true;
}

void TestAutoLockService::activityRestartsThePeriod()
{
    QFETCH(bool, keyPress);
    setMinutes(5);
    Navigator nav;
    nav.push(std::make_unique<VaultScreen>());
    ActivityHook hook;
    // Connects the hook's activity reports to the service. The disconnect at the end removes those
    // connections from the singleton before the hook goes out of scope.
    initializeNavigatorServices(&nav, &hook);
    AutoLockService &service = AutoLockService::instance();
    service.vaultOpened();
    QWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy locked(&service, &AutoLockService::locked);
    // Keep working for well over the idle time: no lock.
    for (int i = 0; i < 12; ++i) {
        QTest::qWait(msPerMinute);
        if (keyPress) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(&window, &e);
        } else {
            const QPointF at(5, 5);
            QMouseEvent e(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &e);
        }
    }
    QCOMPARE(locked.count(), 0);
    // Once the input stops, the lock must still come.
    QVERIFY(locked.wait(2000));
    disconnect(&hook, nullptr, &service, nullptr);
}

void TestAutoLockService::changedIdleTimeTakesEffectAtReset()
{
    setMinutes(10);
    Navigator nav;
    nav.push(std::make_unique<VaultScreen>());
    AutoLockService &service = AutoLockService::instance();
    attachAutoLock(&nav);
    service.vaultOpened();
    // A new setting is not applied to the running timer. The next resetTimer() rereads it, and 0
    // then leaves no timer at all.
    QCOMPARE(service.pendingIntervalMs(), 10 * msPerMinute);
    setMinutes(1);
    service.resetTimer();
    QCOMPARE(service.pendingIntervalMs(), msPerMinute);
    setMinutes(0);
    service.resetTimer();
    QVERIFY(!service.isTimerPending());
}

void TestAutoLockService::closingTheVaultEndsTheIdlePeriod_data()
{
    QTest::addColumn<bool>("byIdleTimer");
    QTest::newRow("lock row or wipe") << false;
    QTest::newRow("idle timer") << true;
}

// Whatever closes the vault, the idle period ends there: activity on the
// unlock or welcome screen starts no timer, and receivers of vaultClosed()
// already see it ended and the key-holding screens detached.
void TestAutoLockService::closingTheVaultEndsTheIdlePeriod()
{
    QFETCH(bool, byIdleTimer);
    setMinutes(1);
    Navigator nav;
    nav.push(std::make_unique<VaultScreen>());
    QPointer<Screen> vaultScreen = nav.push(std::make_unique<VaultScreen>());
    AutoLockService &service = AutoLockService::instance();
    attachAutoLock(&nav);
    service.vaultOpened();
    QVERIFY(service.isTimerPending());

    int closings = 0;
    bool endedFirst = false;
    // Captures by reference and samples the state at the moment of emission: no armed period, no
    // pending timer, and the vault screen no longer shown.
    const auto receiver = connect(&service, &AutoLockService::vaultClosed, this, [&] {
        ++closings;
        endedFirst = !service.isArmed() && !service.isTimerPending() && !nav.isShown(vaultScreen);
    });
    if (byIdleTimer) {
        QSignalSpy locked(&service, &AutoLockService::locked);
        QVERIFY(locked.wait(2000));
    } else {
        // The path taken by a lock row or a wipe, with the login screen as the replacement.
        service.closeVault(&nav, std::make_unique<LoginScreen>());
    }
    disconnect(receiver);

    // Exactly one vaultClosed() for each close, whichever path closed the vault.
    QCOMPARE(closings, 1);
    QVERIFY(endedFirst);
    QCOMPARE(nav.screens().size(), 1);
    QVERIFY(nav.top<LoginScreen>());
    QTRY_VERIFY(!vaultScreen);
    // After the close, activity must not start a timer again.
    service.resetTimer(); // a click on the unlock screen
    QVERIFY(!service.isTimerPending());
}

QTEST_MAIN(TestAutoLockService)
#include "tst_auto_lock_service.moc"
