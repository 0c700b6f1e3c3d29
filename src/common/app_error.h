#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

// Failures the program itself can explain: shown to the user in the
// screen's language (see knownFailureText), while the message, which logs and
// callers read, stays as written at the throw.
enum class KnownFailure {
    None,
    NullField,               // details: field name, entry id
    EntryMissingCredentials,
    ScreenClosed,
    RandomUnavailable,
    DigestFailed,
    EncryptFailed,
    TextTooLong,
    InvalidKeyLength,
    SettingsNotSaved,
    SyncLinkNotSaved,
    ApiTokenNotSaved,
    SyncMarkNotSaved,
    StoredValueNotBase64,    // details: settings key
    ServiceSaltNotBase64,
    DatabaseNotOpen,
    CategoryWithoutName,
    SettingsNotCleared,      // details: file path
};

// The program's general error: one message text. Shown to the user as
// "Exception: " + message (see displayText()).
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    AppError(KnownFailure known, QString message, QStringList details = {})
        : m_message(std::move(message)), m_what(m_message.toUtf8()), m_known(known), m_details(std::move(details))
    {
    }

    const QString &message() const noexcept { return m_message; }
    KnownFailure known() const noexcept { return m_known; }
    const QStringList &details() const noexcept { return m_details; }
    // "Exception: " + the message, in the current language for a known
    // failure. For the UI thread only (it reads the catalogue).
    QString displayText() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
    KnownFailure m_known = KnownFailure::None;
    QStringList m_details;
};
