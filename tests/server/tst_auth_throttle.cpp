// The brake on failed logins over minutes and hours, on a clock of its
// own: how blocks grow while someone keeps failing, where they stop, and
// when a key is forgotten.

#include "http/auth_throttle.h"

#include <QtTest>

class AuthThrottleTest : public QObject
{
    Q_OBJECT

private slots:
    void blocks_data()
    {
        QTest::addColumn<int>("burst");      // failures at once
        QTest::addColumn<int>("retries");    // then one each time the block ends
        QTest::addColumn<int>("spacing");    // seconds between the burst's failures
        QTest::addColumn<int>("lateFailure"); // seconds after the last block ends; -1: none
        QTest::addColumn<int>("wait");       // seconds the key must wait after the last failure

        QTest::newRow("nine failures") << 9 << 0 << 0 << -1 << 0;
        QTest::newRow("ten within a minute") << 10 << 0 << 0 << -1 << 1;
        QTest::newRow("ten over more than a minute") << 10 << 0 << 7 << -1 << 0;
        QTest::newRow("retrying after each block doubles it past a minute") << 10 << 7 << 0 << -1 << 128;
        QTest::newRow("at most 15 minutes") << 10 << 14 << 0 << -1 << 900;
        QTest::newRow("remembered 50 s after a block") << 10 << 3 << 0 << 50 << 16;
        QTest::newRow("forgotten a minute after a block") << 10 << 3 << 0 << 61 << 0;
    }

    void blocks()
    {
        QFETCH(int, burst);
        QFETCH(int, retries);
        QFETCH(int, spacing);
        QFETCH(int, lateFailure);
        QFETCH(int, wait);

        AuthThrottle throttle(10);
        const std::vector<std::string> keys{AuthThrottle::addressKey("192.0.2.1")};
        AuthThrottle::Clock::time_point now{};
        for (int i = 0; i < burst; ++i) {
            if (i > 0)
                now += std::chrono::seconds(spacing);
            throttle.failed(keys, now);
        }
        auto blockEnd = [&] { return now + std::chrono::seconds(throttle.waitSeconds(keys, now)); };
        for (int i = 0; i < retries; ++i) {
            now = blockEnd();
            QCOMPARE(throttle.waitSeconds(keys, now), 0);
            throttle.failed(keys, now);
        }
        if (lateFailure >= 0) {
            now = blockEnd() + std::chrono::seconds(lateFailure);
            throttle.failed(keys, now);
        }
        QCOMPARE(throttle.waitSeconds(keys, now), wait);
        // Another key is untouched.
        QCOMPARE(throttle.waitSeconds({AuthThrottle::addressKey("192.0.2.2")}, now), 0);
    }
};

QTEST_GUILESS_MAIN(AuthThrottleTest)
#include "tst_auth_throttle.moc"
