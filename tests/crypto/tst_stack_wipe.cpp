// What a job leaves on its thread's stack is gone after the wipe, on pool
// threads of any stack size and on the main thread, and the wipe never runs
// past the end of a small stack (that would crash on its guard page).

#include "crypto/stack_wipe.h"

#include <QTest>
#include <QThreadPool>

#include <cstdint>

namespace {

constexpr unsigned char pattern[32] = {0x51, 0x7a, 0x03, 0xe4, 0x9b, 0x26, 0xc8, 0x7f, 0x10, 0xd3, 0x6e,
                                       0xa5, 0x38, 0xf1, 0x4c, 0x87, 0x2a, 0xbd, 0x64, 0x09, 0xee, 0x73,
                                       0x95, 0x1c, 0xc6, 0x5f, 0x80, 0x3b, 0xd8, 0x47, 0xaa, 0x12};

// A call that leaves the pattern `depth` bytes down in its frame, as a
// cipher leaves its key schedule, and says where.
__attribute__((noinline)) std::uintptr_t leavePattern(std::size_t depth)
{
    auto *area = static_cast<volatile unsigned char *>(__builtin_alloca(depth));
    for (std::size_t i = 0; i < sizeof pattern; ++i)
        area[i] = pattern[i];
    asm volatile("" : : "r"(area) : "memory");
    return reinterpret_cast<std::uintptr_t>(area);
}

bool patternAt(std::uintptr_t address)
{
    const auto *where = reinterpret_cast<const volatile unsigned char *>(address);
    for (std::size_t i = 0; i < sizeof pattern; ++i) {
        if (where[i] != pattern[i])
            return false;
    }
    return true;
}

struct Outcome
{
    bool leftBehind = false; // the pattern was there before the wipe
    bool wiped = false;      // and gone after it
};

// The job's body: a secret-handling call, then the wipe.
__attribute__((noinline)) Outcome job(std::size_t depth)
{
    Outcome outcome;
    const std::uintptr_t left = leavePattern(depth);
    outcome.leftBehind = patternAt(left);
    StackWipe::belowCaller();
    outcome.wiped = !patternAt(left);
    return outcome;
}

} // namespace

class TestStackWipe : public QObject
{
    Q_OBJECT
private slots:
    void wipesWhatACallLeft_data()
    {
        QTest::addColumn<int>("stackKiB"); // 0: the main thread
        QTest::addColumn<int>("depthKiB"); // how deep the call's pattern lies
        QTest::newRow("main thread") << 0 << 64;
        QTest::newRow("pool thread, default stack") << -1 << 64;
        QTest::newRow("pool thread, deep call") << -1 << 200;
        // Smaller than the wipe's reach: it stops at the stack's end.
        QTest::newRow("pool thread, 128 KiB stack") << 128 << 48;
    }

    void wipesWhatACallLeft()
    {
        QFETCH(int, stackKiB);
        QFETCH(int, depthKiB);
        const std::size_t depth = std::size_t(depthKiB) << 10;
        if (stackKiB == 0) {
            const Outcome outcome = job(depth);
            QVERIFY(outcome.leftBehind);
            QVERIFY(outcome.wiped);
            return;
        }
        QThreadPool pool;
        if (stackKiB > 0)
            pool.setStackSize(uint(stackKiB) << 10);
        Outcome outcome;
        pool.start([&] { outcome = job(depth); });
        QVERIFY(pool.waitForDone(10'000));
        QVERIFY(outcome.leftBehind);
        QVERIFY(outcome.wiped);
    }
};

QTEST_GUILESS_MAIN(TestStackWipe)
#include "tst_stack_wipe.moc"
