/*
 * Finds, replaces and reads the key line inside an entry's notes. split locates the first line
 * that parses as a TOTP URI and returns the other lines together with that line's position. join
 * puts a line back at such a position, and withUriLine and parameters are built on split.
 * hasSecret makes the same search over a view, without building a list of lines.
 */
#include "otp/otp_notes.h"

#include "otp/otpauth_uri.h"

#include <QStringList>

namespace OtpNotes {

Split split(const QString &notes)
{
    Split result;
    // Most notes hold no key: skip the line split for them.
    if (!notes.contains(QStringLiteral("otpauth://"), Qt::CaseInsensitive)) {
        result.otherLines = notes;
        return result;
    }
    QStringList lines = notes.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // Only the URI line is trimmed; the other lines keep their own spacing.
        if (OtpauthUri::looksLikeTotpUri(line) && OtpauthUri::parse(line)) {
            result.uriLine = line;
            result.lineIndex = i;
            lines.removeAt(i);
            result.otherLines = lines.join(u'\n');
            return result;
        }
    }
    result.otherLines = notes;
    return result;
}

QString join(const QString &otherLines, const QString &uriLine, qsizetype lineIndex)
{
    if (uriLine.isEmpty())
        return otherLines;
    if (otherLines.isEmpty())
        return uriLine;
    QStringList lines = otherLines.split(u'\n');
    if (lineIndex < 0 || lineIndex > lines.size())
        lineIndex = lines.size();
    lines.insert(lineIndex, uriLine);
    return lines.join(u'\n');
}

QString withUriLine(const QString &notes, const QString &uriLine)
{
    const Split parts = split(notes);
    // The old position is reused, so a replaced line stays where it was; with no old line
    // lineIndex is -1, and the new line goes last.
    return join(parts.otherLines, uriLine, parts.lineIndex);
}

std::optional<OtpParameters> parameters(const QString &notes)
{
    const Split parts = split(notes);
    if (parts.uriLine.isEmpty())
        return std::nullopt;
    return OtpauthUri::parse(parts.uriLine);
}

bool hasSecret(QStringView notes)
{
    if (!notes.contains(QStringLiteral("otpauth://"), Qt::CaseInsensitive))
        return false;
    for (QStringView line : notes.tokenize(u'\n')) {
        line = line.trimmed();
        if (OtpauthUri::looksLikeTotpUri(line) && OtpauthUri::parse(line))
            return true;
    }
    return false;
}

} // namespace OtpNotes
