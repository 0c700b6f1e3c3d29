/*
 * Checks the timestamp text helpers against fixed cases. formatTimestamp turns signed microseconds
 * since the epoch into UTC text ending in Z, and parseTimestamp turns text back into whole seconds
 * plus nanoseconds, or an empty result when the text is not accepted. currentTimestamp must give
 * the present moment in UTC. Each _data function fills a table, and Qt Test runs the matching test
 * once per row. The parsed values are also compared directly, so their ordering must follow points
 * in time rather than text.
 */
#include "storage/timestamps.h"

#include <QDateTime>
#include <QtTest>

class TestTimestamps : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void currentIsUtcNow();
    void parse_data();
    void parse();
    void parseRejects_data();
    void parseRejects();
    void ordersAsPointsInTime();
};

void TestTimestamps::format_data()
{
    QTest::addColumn<qint64>("micros");
    QTest::addColumn<QString>("text");
    QTest::newRow("epoch") << qint64(0) << "1970-01-01T00:00:00.000Z";
    QTest::newRow("micro digits kept") << qint64(1714555812345678) << "2024-05-01T09:30:12.345678Z";
    // With micros 1714555812345000 the sub-second part is 345000; its last three digits are zero,
    // so only 345 is written, while the rows with 000001 and 000010 keep all six digits.
    QTest::newRow("zero micro digits dropped") << qint64(1714555812345000) << "2024-05-01T09:30:12.345Z";
    QTest::newRow("one microsecond") << qint64(1714555812000001) << "2024-05-01T09:30:12.000001Z";
    QTest::newRow("trailing zero kept") << qint64(1714555812000010) << "2024-05-01T09:30:12.000010Z";
    // -1 microsecond goes to the earlier second, 23:59:59 with fraction 999999, so negative values
    // are floored rather than truncated toward zero.
    QTest::newRow("before 1970") << qint64(-1) << "1969-12-31T23:59:59.999999Z";
}

void TestTimestamps::format()
{
    QFETCH(qint64, micros);
    QFETCH(QString, text);
    QCOMPARE(formatTimestamp(micros), text);
}

void TestTimestamps::currentIsUtcNow()
{
    // Whatever the local zone says, the text is UTC.
    qputenv("TZ", "Pacific/Kiritimati"); // UTC+14
    // The two clock reads bracket the call, so the parsed moment must fall between them.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QString now = currentTimestamp();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // TZ is removed rather than restored to any earlier value.
    qunsetenv("TZ");
    QVERIFY2(now.endsWith(QLatin1Char('Z')), qPrintable(now));
    const auto parsed = parseTimestamp(now);
    QVERIFY(parsed);
    // Truncating to whole milliseconds matches the precision of toMSecsSinceEpoch, so a value
    // taken between the two reads lands in the closed range.
    const qint64 ms = parsed->seconds * 1000 + parsed->nanoseconds / 1'000'000;
    QVERIFY2(ms >= before.toMSecsSinceEpoch() && ms <= after.toMSecsSinceEpoch(), qPrintable(now));
}

void TestTimestamps::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("nanos");
    const qint64 base = 1714555812; // 2024-05-01T09:30:12Z
    QTest::newRow("three digits") << "2024-05-01T09:30:12.345Z" << base << 345'000'000;
    QTest::newRow("six digits") << "2024-05-01T09:30:12.345678Z" << base << 345'678'000;
    QTest::newRow("nine digits") << "2024-05-01T09:30:12.345678901Z" << base << 345'678'901;
    // The tenth fraction digit is dropped, not rounded: .3456789019 gives 345678901 nanoseconds.
    QTest::newRow("beyond nine ignored") << "2024-05-01T09:30:12.3456789019Z" << base << 345'678'901;
    QTest::newRow("no fraction") << "2024-05-01T09:30:12Z" << base << 0;
    // Missing seconds count as :00, hence base minus the 12 seconds of 09:30:12.
    QTest::newRow("no seconds") << "2024-05-01T09:30Z" << base - 12 << 0;
    QTest::newRow("positive offset") << "2024-05-01T11:30:12.345+02:00" << base << 345'000'000;
    // 04:00:12 at -05:30 is 09:30:12 UTC; the offset may also be written without a colon.
    QTest::newRow("negative offset") << "2024-05-01T04:00:12-0530" << base << 0;
    QTest::newRow("hour offset") << "2024-05-01T10:30:12+01" << base << 0;
    QTest::newRow("no zone is UTC") << "2024-05-01T09:30:12.5" << base << 500'000'000;
    QTest::newRow("space separator") << "2024-05-01 09:30:12Z" << base << 0;
    // 00:30:12 on the 2nd minus 15 hours is 09:30:12 on the 1st, so +15:00 is accepted while
    // +24:00 is rejected below.
    QTest::newRow("offset crosses the day") << "2024-05-02T00:30:12+15:00" << base << 0;
    QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << qint64(1709164800) << 0;
    // Half a second before the epoch is seconds -1 plus 500000000 nanoseconds: the nanosecond part
    // stays non-negative.
    QTest::newRow("before 1970") << "1969-12-31T23:59:59.5Z" << qint64(-1) << 500'000'000;
}

void TestTimestamps::parse()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    QFETCH(int, nanos);
    const auto parsed = parseTimestamp(text);
    QVERIFY(parsed);
    QCOMPARE(parsed->seconds, seconds);
    QCOMPARE(parsed->nanoseconds, nanos);
}

void TestTimestamps::parseRejects_data()
{
    QTest::addColumn<QString>("text");
    // Covers empty and date-only text, missing zero padding, month, hour, minute and second out of
    // range (no second 60), 29 February in a non-leap year, an empty fraction, trailing or leading
    // characters, a one-digit offset, a 24-hour offset, a comma separator, non-ASCII digits and a
    // bare epoch number.
    for (const char *bad : {"", "yesterday", "2024-05-01", "2024-05-01T", "2024-5-01T09:30:12Z",
                            "2024-05-01T9:30:12Z", "2024-13-01T09:30:12Z", "2023-02-29T09:30:12Z",
                            "2024-05-01T24:00:00Z", "2024-05-01T09:60:00Z", "2024-05-01T09:30:60Z",
                            "2024-05-01T09:30:12.Z", "2024-05-01T09:30:12.345ZZ", "2024-05-01T09:30:12+2",
                            "2024-05-01T09:30:12+24:00", "2024-05-01T09:30:12 Z", " 2024-05-01T09:30:12Z",
                            "2024-05-01T09:30:12,345Z", "２０２４-05-01T09:30:12Z", "1714555812"})
        QTest::newRow(bad) << QString::fromUtf8(bad);
}

void TestTimestamps::parseRejects()
{
    QFETCH(QString, text);
    QVERIFY(!parseTimestamp(text));
}

void TestTimestamps::ordersAsPointsInTime()
{
    // Text order and time order disagree in each pair; the parsed order is the time order.
    const auto earlier = [](const char *a, const char *b) {
        // Each text here must parse, since both results are dereferenced without a check.
        return *parseTimestamp(QString::fromLatin1(a)) < *parseTimestamp(QString::fromLatin1(b));
    };
    QVERIFY(earlier("2024-05-01T09:30:12.345Z", "2024-05-01T09:30:12.345001Z"));
    // 10:00 at +02:00 is 08:00 UTC, before 09:00 UTC, although its text sorts later.
    QVERIFY(earlier("2024-05-01T10:00:00.000+02:00", "2024-05-01T09:00:00.000Z"));
    // Both texts are the same instant, so neither comes before the other in either order.
    QVERIFY(!earlier("2024-05-01T11:30:12.345+02:00", "2024-05-01T09:30:12.345Z"));
    QVERIFY(!earlier("2024-05-01T09:30:12.345Z", "2024-05-01T11:30:12.345+02:00"));
}

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestTimestamps)
#include "tst_timestamps.moc"
