#pragma once

#include "otp/otp_parameters.h"

#include <QString>
#include <QStringView>
#include <optional>

// An entry's one-time-code key lives in its notes as one line holding an
// otpauth://totp/ URI, so the database, sync and export carry it untouched.
// The line is the first one that parses as a TOTP URI; the notes as people
// read them are the other lines.
namespace OtpNotes {

struct Split
{
    QString otherLines;   // the notes without the URI line
    QString uriLine;      // trimmed; empty when the notes hold no key
    qsizetype lineIndex = -1; // where the line was, for putting it back
};

Split split(const QString &notes);

// The notes with the URI line at `lineIndex` among the other lines (at the
// end when -1 or beyond); just `otherLines` when the URI line is empty.
QString join(const QString &otherLines, const QString &uriLine, qsizetype lineIndex = -1);

// The notes with their URI line replaced by `uriLine` (added when there was
// none; removed when `uriLine` is empty).
QString withUriLine(const QString &notes, const QString &uriLine);

std::optional<OtpParameters> parameters(const QString &notes);
// Whether the notes hold a key line; reads them in place.
bool hasSecret(QStringView notes);

} // namespace OtpNotes
