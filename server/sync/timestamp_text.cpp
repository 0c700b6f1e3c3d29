/*
 * Converts between ISO-8601 date-time text and Micros counts since the Unix epoch, and reads the
 * system clock. parseTimestamp walks the text once with a Reader cursor and checks each field's
 * range against the calendar. It then turns the civil date into a day count with daysFromCivil and
 * subtracts the zone offset. formatMark goes the reverse way through civilFromDays and always
 * writes six fraction digits and Z.
 */
#include "sync/timestamp_text.h"

#include <chrono>
#include <cstdio>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Counting years from March puts the leap day at the end of each year, so January and February
    // belong to the previous year and m <= 2 subtracts one.
    y -= m <= 2;
    // 146097 is the number of days in a 400-year Gregorian cycle; subtracting 399 first makes the
    // division round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// Inverse of daysFromCivil: shifts the day count to the same March-based origin, splits it into
// era and day of era, and rebuilds year, month and day from those.
void civilFromDays(std::int64_t z, std::int64_t *year, unsigned *month, unsigned *day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *day = doy - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = std::int64_t(yoe) + era * 400 + (*month <= 2);
}

bool isLeap(std::int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned daysInMonth(std::int64_t y, unsigned m)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month m must be 1 to 12, and callers check that first. Example: m = 2 in a leap year gives
    // 29 instead of the table's 28.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

class Reader
{
public:
    explicit Reader(std::string_view text) : m_text(text) {}
    bool atEnd() const { return m_pos == m_text.size(); }
    // Returns NUL at the end of the text, so take and digits fail there instead of reading past
    // it.
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    // Reads exactly count decimal digits. On failure the position may already have moved past some
    // digits and *value is left untouched, which does no harm because every caller then gives up
    // on the whole text.
    bool digits(int count, int *value)
    {
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = peek();
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
            ++m_pos;
        }
        *value = v;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::optional<Micros> parseTimestamp(std::string_view text)
{
    Reader r(text);
    int year, month, day, hour, minute, second;
    if (!r.digits(4, &year) || !r.take('-') || !r.digits(2, &month) || !r.take('-') || !r.digits(2, &day)
        || !r.take('T') || !r.digits(2, &hour) || !r.take(':') || !r.digits(2, &minute) || !r.take(':')
        || !r.digits(2, &second))
        return std::nullopt;
    // The day is checked against the real month length, so a 30th of February, or a 29th of
    // February in a common year, fails. Hours stop at 23 and seconds at 59, so a leap second is
    // refused.
    if (month < 1 || month > 12 || day < 1 || unsigned(day) > daysInMonth(year, unsigned(month)) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;
    std::int64_t micros = 0;
    // Fraction digits after the sixth are read but dropped, and a tenth digit fails the text.
    // Example: ".5" gives count 1 and micros 5, which the loop below multiplies by 10 five times
    // to 500000; ".1234567" keeps 123456.
    if (r.take('.')) {
        int count = 0;
        while (r.peek() >= '0' && r.peek() <= '9') {
            int digit;
            r.digits(1, &digit);
            if (++count > 9)
                return std::nullopt;
            if (count <= 6)
                micros = micros * 10 + digit;
        }
        if (count == 0)
            return std::nullopt;
        for (int i = count; i < 6; ++i)
            micros *= 10;
    }
    std::int64_t offsetMinutes = 0;
    if (!r.take('Z')) {
        const char sign = r.peek();
        if (sign != '+' && sign != '-')
            return std::nullopt;
        r.take(sign);
        int oh, om;
        if (!r.digits(2, &oh) || !r.take(':') || !r.digits(2, &om) || oh > 23 || om > 59)
            return std::nullopt;
        // The offset says how far local time is ahead of UTC, so it is subtracted below. Example:
        // +01:30 gives 90 minutes, and 5400 seconds are taken off.
        offsetMinutes = (sign == '+' ? 1 : -1) * (oh * 60 + om);
    }
    // Anything left after the zone, such as a trailing space, makes the whole text invalid.
    if (!r.atEnd())
        return std::nullopt;
    const std::int64_t seconds = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600
                                 + minute * 60 + second - offsetMinutes * 60;
    return seconds * 1000000 + micros;
}

std::string formatMark(Micros micros)
{
    std::int64_t seconds = micros / 1000000;
    std::int64_t fraction = micros % 1000000;
    // C++ division truncates toward zero, so negative values are floored by hand. Example: micros
    // -1 gives seconds 0 and fraction -1, corrected to seconds -1 and fraction 999999. Then rest
    // -1 becomes 86399 on day -1, written as 23:59:59.999999 on the day before the epoch.
    if (fraction < 0) {
        fraction += 1000000;
        --seconds;
    }
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t year;
    unsigned month, day;
    civilFromDays(days, &year, &month, &day);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%06lldZ", static_cast<long long>(year),
                  month, day, static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60), static_cast<long long>(fraction));
    return buffer;
}

Micros nowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
