#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one failure of the sync client: the service refused (or its reply made
// no sense). Its text, wherever shown, is the message alone; the message
// "REMOTE_WIPE_REQUESTED" is no text for the user but the order to wipe this
// device.
class ApiException : public std::exception
{
public:
    static inline const QString remoteWipeRequested = QStringLiteral("REMOTE_WIPE_REQUESTED");
    // The service's refusal to register a device, for example one whose
    // vault is not the account's.
    static inline const QString deviceNotAdded =
        QStringLiteral("🤔 This device cannot be added. It may already be associated with an account.");

    // The service's answers by error code: their messages stay as the
    // service's documentation words them (logs, callers), while a screen
    // shows the catalogue's text in its own language (see syncErrorText).
    enum class Refusal {
        None,                // not one of the coded answers
        RequestNotProcessed, // 1001
        IdentityNotVerified, // 2001
        NoPermission,        // 3001
        DataConflict,        // 5001
        DeviceNotAdded,      // 5002
        ServerProblem,       // 9999
        Unexpected,          // any other code, or none
    };

    explicit ApiException(QString message, Refusal refusal = Refusal::None)
        : m_message(std::move(message)), m_what(m_message.toUtf8()), m_refusal(refusal)
    {
    }

    const QString &message() const noexcept { return m_message; }
    Refusal refusal() const noexcept { return m_refusal; }
    bool isRemoteWipe() const { return m_message == remoteWipeRequested; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
    Refusal m_refusal = Refusal::None;
};
