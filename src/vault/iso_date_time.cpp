/*
 * Turns an ISO-8601 date-time text into a QDateTime with one anchored regular expression. It then
 * range-checks each captured field and picks local time, UTC or a fixed offset from the zone
 * groups that matched.
 */
#include "vault/iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    // Built once because it is static. Groups 1–3 are the date, 4–6 the time, 7 the fraction
    // digits, 8 the whole zone, 9 the offset sign, and 10–11 the offset hours and minutes.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
        R"((?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"((?: ?([Zz]|([+-])(\d\d)(?::?(\d\d))?))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    // A group that did not take part reads as the fallback, so "2024-05-06" alone gives midnight.
    const auto number = [&match](int group, int fallback = 0) {
        const QStringView captured = match.capturedView(group);
        return captured.isEmpty() ? fallback : captured.toInt();
    };
    const QDate date(number(1), number(2), number(3));
    // A day such as February 30 makes QDate invalid, and the text is then refused.
    if (!date.isValid())
        return std::nullopt;
    const int hour = number(4), minute = number(5), second = number(6);
    // Fractions beyond milliseconds are dropped; only minutes are shown.
    const QString fraction = match.captured(7).left(3).leftJustified(3, QLatin1Char('0'));
    const int millisecond = match.captured(7).isEmpty() ? 0 : fraction.toInt();
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QTime time(hour, minute, second, millisecond);

    if (match.capturedView(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    // The zone group matched without a sign, so it was Z or z.
    if (match.capturedView(9).isEmpty()) // Z
        return QDateTime(date, time, QTimeZone::utc());
    const int offsetHours = number(10), offsetMinutes = number(11);
    if (offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    const int sign = match.capturedView(9) == u"-" ? -1 : 1;
    // For "-05:30" the sign is -1, giving -(5·3600 + 30·60) = -19800 seconds.
    return QDateTime(date, time, QTimeZone(sign * (offsetHours * 3600 + offsetMinutes * 60)));
}
