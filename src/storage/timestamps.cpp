/*
 * Formats the current time as the app's UTC row-time text, and parses such texts, in the forms
 * other devices may send, into TimePoint values for ordering. formatTimestamp splits microseconds
 * into whole milliseconds for QDateTime plus a remainder appended as three more digits.
 * parseTimestamp walks the text once with the small Reader cursor. It checks field ranges only
 * after the whole text has matched.
 */
#include "storage/timestamps.h"

#include <QDate>
#include <QDateTime>
#include <chrono>

QString currentTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
    return formatTimestamp(micros.count());
}

QString formatTimestamp(qint64 microsecondsSinceEpoch)
{
    // Floor division keeps times before 1970 correct as well.
    qint64 millis = microsecondsSinceEpoch / 1000;
    int micros = int(microsecondsSinceEpoch % 1000);
    // C++ division truncates toward zero, so a negative remainder is moved into the milliseconds:
    // -1 µs gives millis -1 and micros 999, and the text ends in .999999Z.
    if (micros < 0) {
        micros += 1000;
        --millis;
    }
    QString text = QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC)
                       .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Width 3 with '0' fill pads the remainder, so 5 µs appends 005.
    if (micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    text += QLatin1Char('Z');
    return text;
}

namespace {

class Reader
{
public:
    explicit Reader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    // Exactly `count` ASCII digits.
    bool digits(int count, int *value)
    {
        // On a non-digit it returns false, with the cursor left after the digits already read and
        // *value unchanged.
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const QChar c = peek();
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            v = v * 10 + (c.unicode() - '0');
            ++m_pos;
        }
        *value = v;
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<TimePoint> parseTimestamp(QStringView text)
{
    Reader r(text);
    int year, month, day, hour, minute, second = 0;
    if (!r.digits(4, &year) || !r.take(QLatin1Char('-')) || !r.digits(2, &month)
        || !r.take(QLatin1Char('-')) || !r.digits(2, &day))
        return std::nullopt;
    if (!r.take(QLatin1Char('T')) && !r.take(QLatin1Char(' ')))
        return std::nullopt;
    if (!r.digits(2, &hour) || !r.take(QLatin1Char(':')) || !r.digits(2, &minute))
        return std::nullopt;
    int nanos = 0;
    if (r.take(QLatin1Char(':'))) {
        if (!r.digits(2, &second))
            return std::nullopt;
        if (r.take(QLatin1Char('.'))) {
            int count = 0;
            // The first fraction digit is worth 100,000,000 ns and each later one a tenth of the
            // one before, so .345 gives 345,000,000.
            int scale = 100'000'000;
            int digit;
            while (r.digits(1, &digit)) {
                // Digits past nanoseconds cannot change an ordering we rely on.
                if (count < 9) {
                    nanos += digit * scale;
                    scale /= 10;
                }
                ++count;
            }
            if (count == 0)
                return std::nullopt;
        }
    }
    int offsetSeconds = 0;
    if (r.take(QLatin1Char('Z'))) {
    } else if (r.peek() == QLatin1Char('+') || r.peek() == QLatin1Char('-')) {
        const int sign = r.peek() == QLatin1Char('-') ? -1 : 1;
        r.take(r.peek());
        // A bare +HH at the end of the text leaves offMinutes at 0; otherwise two more digits must
        // follow, with or without a colon.
        int offHours, offMinutes = 0;
        if (!r.digits(2, &offHours))
            return std::nullopt;
        if (r.take(QLatin1Char(':'))) {
            if (!r.digits(2, &offMinutes))
                return std::nullopt;
        } else if (!r.atEnd() && !r.digits(2, &offMinutes)) {
            return std::nullopt;
        }
        if (offHours > 23 || offMinutes > 59)
            return std::nullopt;
        // The offset is subtracted below, so 09:30+02:00 gives the same point as 07:30Z.
        offsetSeconds = sign * (offHours * 3600 + offMinutes * 60);
    }
    if (!r.atEnd())
        return std::nullopt;

    // QDate rejects impossible dates such as February 30, and a second of 60 is refused as well.
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const qint64 days = QDate(1970, 1, 1).daysTo(date);
    TimePoint point;
    point.seconds = days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    point.nanoseconds = nanos;
    return point;
}
