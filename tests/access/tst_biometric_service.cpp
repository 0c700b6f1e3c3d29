// BiometricService against a python3-dbusmock fprintd on a private bus that
// stands in for the system bus: our real QtDBus code does every call.

#include "access/biometric_prompt.h"
#include "access/biometric_service.h"
#include "access/fprintd_mock_bus.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QCoroTask>
#include <memory>
#include <optional>

// Runs BiometricService's isSupported and authenticate against a mock fprintd on a private bus,
// and checks each result, the exact order of D-Bus calls the mock logged, and what the prompt was
// asked to show. The bus, the shared service and FakePrompt as presenter are set up once in
// initTestCase. Each test starts its own mock with the parameters it needs, and cleanup stops it.
// Tests that must act while an attempt is pending start it through authenticateInto and poll the
// shared outcome; the others block on QCoro::waitFor. QJsonObject is declared as a metatype so it
// can be a data column.
Q_DECLARE_METATYPE(QJsonObject)

namespace {

// Stands in for the window layer's popup and lets the test press cancel.
class FakePrompt : public BiometricPrompt
{
public:
    // Records each reason and keeps the latest cancel callback. With cancelOnShow the callback
    // runs inside show, before the service regains control.
    void show(const QString &reason, std::function<void()> onCancel) override
    {
        shownReasons.append(reason);
        visible = true;
        cancel = std::move(onCancel);
        if (cancelOnShow)
            cancel();
    }
    // Only visibility changes: shownReasons keeps every reason and the old cancel callback stays
    // callable, which lets a test press a stale cancel later.
    void hide() override { visible = false; }

    QStringList shownReasons;
    bool visible = false;
    bool cancelOnShow = false;
    std::function<void()> cancel;
};

using Outcome = std::shared_ptr<std::optional<bool>>;

// The reason is taken by value so it lives in the coroutine frame. The outcome stays empty until
// the attempt ends, then holds its result.
QCoro::Task<> authenticateInto(BiometricService *service, QString reason, Outcome outcome)
{
    auto authenticating = service->authenticate(reason);
    *outcome = co_await authenticating;
}

// Each pair becomes a [result, done] array. Example: statuses({{"verify-match", true}}) gives
// {"statuses": [["verify-match", true]], "status_delay_ms": 50}. An empty list gives an empty
// array, a reader that never answers.
QJsonObject statuses(std::initializer_list<std::pair<const char *, bool>> list, int delayMs = 50)
{
    QJsonArray array;
    for (const auto &[result, done] : list)
        array.append(QJsonArray{QString::fromLatin1(result), done});
    return QJsonObject{{QStringLiteral("statuses"), array}, {QStringLiteral("status_delay_ms"), delayMs}};
}

// The one reason every attempt uses, so shownReasons can be compared against it.
const QString reason = QStringLiteral("Unlock to access your passwords 🔐");

} // namespace

class TestBiometricService : public QObject
{
    Q_OBJECT

private:
    // One bus for the whole case; each test gives it a new mock fprintd.
    FprintdMockBus m_mock;
    std::unique_ptr<BiometricService> m_service; // outlives every pending attempt
    // Its address is handed to setPromptPresenter, so the member itself must stay for the whole
    // case.
    FakePrompt m_prompt;

    bool startFprintd(const QJsonObject &parameters)
    {
        // QVERIFY on the result prints no reason, so the mock's error is logged here first.
        const bool ok = m_mock.startFprintd(parameters);
        if (!ok)
            qWarning() << m_mock.error();
        return ok;
    }

    // Starts an attempt that the test lets run while it acts.
    Outcome startAttempt(QCoro::Task<> &task)
    {
        auto outcome = std::make_shared<std::optional<bool>>();
        // The task is stored in the caller's variable, which must stay alive until the outcome is
        // filled.
        task = authenticateInto(m_service.get(), reason, outcome);
        return outcome;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The bus comes first: Qt reads the system bus address once, and the service must find the
        // private bus.
        QVERIFY2(m_mock.startBus(), qPrintable(m_mock.error()));
        m_service = std::make_unique<BiometricService>();
        BiometricService::setPromptPresenter(&m_prompt);
    }

    void init()
    {
        // Assigning a fresh FakePrompt keeps the same object, so the pointer given to
        // setPromptPresenter stays valid while the old reasons and callback are dropped.
        m_prompt = FakePrompt();
        // Restores the default so the 30-minute and 500-millisecond limits set by single tests do
        // not carry over.
        BiometricService::setTimeLimit(BiometricService::defaultTimeLimit);
    }

    void cleanup() { m_mock.stopFprintd(); }

    void isSupported_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QJsonObject>("parameters");
        QTest::addColumn<bool>("expected");

        QTest::newRow("reader with an enrolled finger") << true << QJsonObject{} << true;
        QTest::newRow("several enrolled fingers")
            << true << QJsonObject{{"fingers", QJsonArray{"left-thumb", "right-index-finger"}}} << true;
        QTest::newRow("fprintd not on the bus") << false << QJsonObject{} << false;
        // "device": false makes the mock report no default device.
        QTest::newRow("no reader") << true << QJsonObject{{"device", false}} << false;
        // The two empty-finger rows differ only in how the mock reports no fingers: the
        // NoEnrolledPrints error, or an empty answer with "fingers_error" false.
        QTest::newRow("no enrolled finger (NoEnrolledPrints)")
            << true << QJsonObject{{"fingers", QJsonArray{}}} << false;
        QTest::newRow("no enrolled finger (empty answer)")
            << true << QJsonObject{{"fingers", QJsonArray{}}, {"fingers_error", false}} << false;
        // Answers a device only after our time-out: a query without one
        // would see a supported reader here.
        QTest::newRow("stuck service") << true << QJsonObject{{"hang_ms", 8000}} << false;
    }

    void isSupported()
    {
        QFETCH(bool, running);
        QFETCH(QJsonObject, parameters);
        QFETCH(bool, expected);
        if (running)
            QVERIFY(startFprintd(parameters));

        QCOMPARE(QCoro::waitFor(m_service->isSupported()), expected);
        // Whatever the row, isSupported never brings up the prompt.
        QVERIFY(m_prompt.shownReasons.isEmpty()); // a query shows nothing
        if (running && !parameters.contains(QLatin1String("hang_ms"))) {
            // Asking must not claim the reader.
            QVERIFY(!m_mock.calls().contains(QStringLiteral("Claim")));
        }
    }

    void authenticate_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QJsonObject>("parameters");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::addColumn<int>("expectedFailures");

        // The full sequence of an attempt that found and claimed the reader, whatever the
        // verification result.
        const QStringList fullRound{"GetDefaultDevice", "Claim", "VerifyStart", "VerifyStop", "Release"};
        QTest::newRow("match") << true << statuses({{"verify-match", true}}) << true << fullRound << 0;
        QTest::newRow("retry hints, then match")
            << true
            << statuses({{"verify-retry-scan", false}, {"verify-finger-not-centered", false}, {"verify-match", true}})
            << true << fullRound << 0;
        QTest::newRow("no match") << true << statuses({{"verify-no-match", true}}) << false << fullRound << 0;
        QTest::newRow("no match after a retry hint")
            << true << statuses({{"verify-swipe-too-short", false}, {"verify-no-match", true}}) << false << fullRound
            << 0;
        QTest::newRow("reader disconnected")
            << true << statuses({{"verify-disconnected", true}}) << false << fullRound << 0;
        QTest::newRow("reader error") << true << statuses({{"verify-unknown-error", true}}) << false << fullRound
                                      << 0;
        // A busy claim ends after the failed Claim, with one logged failure and no Release.
        QTest::newRow("reader busy (AlreadyInUse)")
            << true << QJsonObject{{"claim", "busy"}} << false << QStringList{"GetDefaultDevice", "Claim"} << 1;
        // With no reader, GetDefaultDevice itself fails and nothing else is called.
        QTest::newRow("no reader") << true << QJsonObject{{"device", false}} << false
                                   << QStringList{"GetDefaultDevice"} << 1;
        // With no mock running there is no log, so only the false result and the absent prompt are
        // checked.
        QTest::newRow("fprintd not on the bus") << false << QJsonObject{} << false << QStringList{} << 0;
    }

    void authenticate()
    {
        QFETCH(bool, running);
        QFETCH(QJsonObject, parameters);
        QFETCH(bool, expected);
        QFETCH(QStringList, expectedCalls);
        QFETCH(int, expectedFailures);
        if (running)
            QVERIFY(startFprintd(parameters));

        QCOMPARE(QCoro::waitFor(m_service->authenticate(reason)), expected);
        if (running) {
            // Claim before verifying, stop and release afterwards, and never
            // release a reader someone else holds.
            QCOMPARE(m_mock.calls(), expectedCalls);
            QCOMPARE(m_mock.failedCalls().size(), expectedFailures);
        }
        // The prompt appears only for attempts that got as far as Claim, so the no-reader,
        // busy-before-claim and absent-service rows show nothing.
        const bool readerFound = expectedCalls.contains(QStringLiteral("Claim"));
        QCOMPARE(m_prompt.shownReasons, readerFound ? QStringList{reason} : QStringList{});
        // Every attempt ends with the prompt hidden.
        QVERIFY(!m_prompt.visible);
    }

    void cancelWhileWaitingForAFinger()
    {
        QVERIFY(startFprintd(statuses({}))); // the reader never answers
        QCoro::Task<> task;
        const Outcome outcome = startAttempt(task);
        // Waiting for VerifyStart makes the cancel land during verification, not before it.
        QTRY_VERIFY_WITH_TIMEOUT(m_mock.calls().contains(QStringLiteral("VerifyStart")), 10000);
        QVERIFY(m_prompt.visible);
        QVERIFY(!outcome->has_value());

        m_prompt.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(outcome->has_value(), 10000);
        QCOMPARE(**outcome, false);
        QVERIFY(!m_prompt.visible);
        // A cancelled verification is still stopped and the reader released, without any failed
        // call.
        QCOMPARE(m_mock.calls(),
                 (QStringList{"GetDefaultDevice", "Claim", "VerifyStart", "VerifyStop", "Release"}));
        QCOMPARE(m_mock.failedCalls(), QStringList());

        // A late press of a stale cancel button does nothing.
        m_prompt.cancel();
        // Gives any effect of the stale callback time to appear before the next attempt proves the
        // reader is free.
        QTest::qWait(50);

        // The reader is free again for the next attempt.
        m_mock.stopFprintd();
        // A new mock that matches at once; true here shows the service carried no state over from
        // the cancelled attempt.
        QVERIFY(startFprintd(statuses({{"verify-match", true}})));
        QCOMPARE(QCoro::waitFor(m_service->authenticate(reason)), true);
    }

    void cancelWhileClaimIsOnItsWay()
    {
        // fprintd is stuck for a while before it grants the claim.
        QVERIFY(startFprintd(QJsonObject{{"claim_delay_ms", 1500}}));
        QCoro::Task<> task;
        const Outcome outcome = startAttempt(task);
        // The Claim is logged but, with its 1500-millisecond delay, not yet granted when cancel is
        // pressed.
        QTRY_VERIFY_WITH_TIMEOUT(m_mock.calls().contains(QStringLiteral("Claim")), 10000);

        m_prompt.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(outcome->has_value(), 10000);
        QCOMPARE(**outcome, false);
        QVERIFY(!m_prompt.visible);
        // We did not wait for the claim; once it is granted the reader is
        // given back, and no verification was started.
        QVERIFY(!m_mock.calls().contains(QStringLiteral("Release")));
        // The Release comes only after the delayed claim is granted, so it is polled for up to ten
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_mock.calls(), (QStringList{"GetDefaultDevice", "Claim", "Release"}), 10000);
        QCOMPARE(m_mock.failedCalls(), QStringList());
    }

    void cancelAsSoonAsShown()
    {
        QVERIFY(startFprintd(QJsonObject{}));
        m_prompt.cancelOnShow = true;
        // The prompt cancels inside show, and the attempt ends false.
        QCOMPARE(QCoro::waitFor(m_service->authenticate(reason)), false);
        QVERIFY(!m_prompt.visible);
        QTest::qWait(100);
        // Only GetDefaultDevice was logged, so the prompt is shown after the device lookup and
        // before Claim; the 100-millisecond wait gives a late Claim time to show up.
        QCOMPARE(m_mock.calls(), QStringList{"GetDefaultDevice"});
    }

    void serviceVanishesMidVerify()
    {
        // Only noticing that fprintd left can end this attempt in time.
        BiometricService::setTimeLimit(std::chrono::minutes(30));
        QVERIFY(startFprintd(statuses({})));
        QCoro::Task<> task;
        const Outcome outcome = startAttempt(task);
        QTRY_VERIFY_WITH_TIMEOUT(m_mock.calls().contains(QStringLiteral("VerifyStart")), 10000);

        // A kill gives the mock no chance to log anything more, so no Release is checked.
        m_mock.killFprintd();
        QTRY_VERIFY_WITH_TIMEOUT(outcome->has_value(), 20000);
        QCOMPARE(**outcome, false);
        QVERIFY(!m_prompt.visible);
    }

    void verificationThatNeverAnswersEnds()
    {
        // With a 500-millisecond limit an attempt on a silent reader ends false, still stopping
        // verification and releasing the reader.
        BiometricService::setTimeLimit(std::chrono::milliseconds(500));
        QVERIFY(startFprintd(statuses({})));
        QCOMPARE(QCoro::waitFor(m_service->authenticate(reason)), false);
        QCOMPARE(m_mock.calls(),
                 (QStringList{"GetDefaultDevice", "Claim", "VerifyStart", "VerifyStop", "Release"}));
        QCOMPARE(m_mock.failedCalls(), QStringList());
        QVERIFY(!m_prompt.visible);
    }

    void secondRequestWhileOneRuns()
    {
        // Each status comes 400 milliseconds late, so the first attempt is still pending while the
        // second is made.
        QVERIFY(startFprintd(statuses({{"verify-match", true}}, 400)));
        QCoro::Task<> task;
        const Outcome first = startAttempt(task);
        QTRY_VERIFY_WITH_TIMEOUT(m_mock.calls().contains(QStringLiteral("Claim")), 10000);

        // The second gives false at once and leaves the first one alone.
        QCOMPARE(QCoro::waitFor(m_service->authenticate(QStringLiteral("other"))), false);
        // The prompt still belongs to the first attempt: it is visible and shows only the first
        // reason.
        QVERIFY(m_prompt.visible);
        QCOMPARE(m_prompt.shownReasons, QStringList{reason});

        QTRY_VERIFY_WITH_TIMEOUT(first->has_value(), 10000);
        QCOMPARE(**first, true);
        // One round of calls only: the second request never reached the bus.
        QCOMPARE(m_mock.calls(),
                 (QStringList{"GetDefaultDevice", "Claim", "VerifyStart", "VerifyStop", "Release"}));
    }

    void askingScreenGoneMeanwhile()
    {
        // The screen that asked (and its service) may be removed while the
        // reader waits; the attempt still finishes and frees the reader.
        QVERIFY(startFprintd(statuses({{"verify-match", true}}, 300)));
        // A separate service, not the shared one, so destroying it does not affect later tests.
        auto service = std::make_unique<BiometricService>();
        auto outcome = std::make_shared<std::optional<bool>>();
        QCoro::Task<> task = authenticateInto(service.get(), reason, outcome);
        QTRY_VERIFY_WITH_TIMEOUT(m_mock.calls().contains(QStringLiteral("VerifyStart")), 10000);
        // Destroyed while the reader verifies; the test still expects the match and a full
        // release.
        service.reset();

        QTRY_VERIFY_WITH_TIMEOUT(outcome->has_value(), 10000);
        QCOMPARE(**outcome, true);
        QCOMPARE(m_mock.calls(),
                 (QStringList{"GetDefaultDevice", "Claim", "VerifyStart", "VerifyStop", "Release"}));
    }

    void withoutPresenter()
    {
        // Without a presenter the attempt runs with no prompt at all.
        BiometricService::setPromptPresenter(nullptr);
        QVERIFY(startFprintd(statuses({{"verify-match", true}})));
        const bool matched = QCoro::waitFor(m_service->authenticate(reason));
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave a null presenter for later tests.
        BiometricService::setPromptPresenter(&m_prompt);
        QCOMPARE(matched, true);
        QVERIFY(m_prompt.shownReasons.isEmpty());
    }
};

// No window is needed here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestBiometricService)
#include "tst_biometric_service.moc"
