/*
 * Known failures take catalogue text with their details; others the thrown message, both after the
 * prefix.
 */
#include "common/app_error.h"

#include "l10n/known_failure_text.h"

QString AppError::displayText() const
{
    const QString text = m_known == KnownFailure::None ? m_message : knownFailureText(m_known, m_details);
    return QStringLiteral("Exception: ") + text;
}
