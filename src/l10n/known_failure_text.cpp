/*
 * Maps a KnownFailure code and its detail strings to the matching text in the current catalogue.
 * Only NullField, StoredValueNotBase64 and SettingsNotCleared read details, and they read them by
 * position. None yields an empty string.
 */
#include "l10n/known_failure_text.h"

#include "l10n/app_localizations.h"

QString knownFailureText(KnownFailure known, const QStringList &details)
{
    const AppLocalizations *texts = AppLocalizations::of();
    // QStringList::value returns an empty string for an out-of-range index, so missing details
    // become empty placeholders instead of an out-of-bounds read.
    const auto detail = [&details](qsizetype i) { return details.value(i); };
    switch (known) {
    // None breaks out to the empty return at the end, as does any value not matched by a case.
    case KnownFailure::None:
        break;
    case KnownFailure::NullField:
        // Order matters here: detail 0 is the field and detail 1 the entry id.
        return texts->failureNullField(detail(0), detail(1));
    case KnownFailure::EntryMissingCredentials:
        return texts->failureEntryMissingCredentials();
    case KnownFailure::ScreenClosed:
        return texts->failureScreenClosed();
    case KnownFailure::RandomUnavailable:
        return texts->failureRandomUnavailable();
    case KnownFailure::DigestFailed:
        return texts->failureDigestFailed();
    case KnownFailure::EncryptFailed:
        return texts->failureEncryptFailed();
    case KnownFailure::TextTooLong:
        return texts->failureTextTooLong();
    case KnownFailure::InvalidKeyLength:
        return texts->failureInvalidKeyLength();
    case KnownFailure::SettingsNotSaved:
        return texts->failureSettingsNotSaved();
    case KnownFailure::SyncLinkNotSaved:
        return texts->failureSyncLinkNotSaved();
    case KnownFailure::ApiTokenNotSaved:
        return texts->failureApiTokenNotSaved();
    case KnownFailure::SyncMarkNotSaved:
        return texts->failureSyncMarkNotSaved();
    case KnownFailure::StoredValueNotBase64:
        return texts->failureStoredValueNotBase64(detail(0));
    case KnownFailure::ServiceSaltNotBase64:
        return texts->failureServiceSaltNotBase64();
    case KnownFailure::DatabaseNotOpen:
        return texts->failureDatabaseNotOpen();
    case KnownFailure::CategoryWithoutName:
        return texts->failureCategoryWithoutName();
    case KnownFailure::SettingsNotCleared:
        return texts->failureSettingsNotCleared(detail(0));
    }
    return QString();
}
