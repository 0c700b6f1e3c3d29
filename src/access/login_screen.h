#pragma once

#include "app/screen.h"
#include "crypto/crypto_service.h"

#include <QByteArray>
#include <QString>
#include <QCoroTask>
#include <memory>
#include <optional>

class BiometricService;

// Opens an existing vault: the typed master password (or the stored one,
// after a fingerprint) is turned into the vault key, its digest is checked
// against the stored one, and the home screen replaces this screen.
class LoginScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Navigator")
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // Whether this machine has a fingerprint reader with enrolled fingers;
    // the fingerprint button is shown only then.
    Q_PROPERTY(bool isBiometricSupported READ isBiometricSupported NOTIFY isBiometricSupportedChanged)
public:
    explicit LoginScreen(QObject *parent = nullptr);
    ~LoginScreen() override;

    QUrl viewUrl() const override { return view("access/LoginScreenView.qml"); }
    void onShown() override;

    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool isLoading() const { return m_attempts > 0; }
    bool isBiometricSupported() const { return m_isBiometricSupported; }
    bool biometricAttempted() const { return m_biometricAttempted; }

    // The unlock button and Enter: one attempt with the screen's messages.
    Q_INVOKABLE void login();
    // The fingerprint button.
    Q_INVOKABLE void tryBiometricLogin();

    // One unlock attempt with the field's text. Absent messages fall back to
    // the plain texts the biometric path shows.
    QCoro::Task<> _login(std::optional<QString> configNotFoundMsg = std::nullopt,
                         std::optional<QString> incorrectPasswordMsg = std::nullopt,
                         std::optional<QString> loginFailedMsg = std::nullopt);
    QCoro::Task<> _tryBiometricLogin(QString reason);

    // Digest comparison in constant time: unequal lengths differ; otherwise
    // every byte pair is examined.
    static bool _areListsEqual(const QByteArray &a, const QByteArray &b);

signals:
    void passwordChanged();
    void isLoadingChanged();
    void isBiometricSupportedChanged();

private:
    struct AttemptEnd;
    QCoro::Task<> _querySupport();
    void beginAttempt();
    void endAttempt();

    QString m_password;
    // Attempts in progress (a fingerprint may finish while a typed attempt
    // runs); busy while any is.
    int m_attempts = 0;
    bool m_biometricAttempted = false;
    bool m_isBiometricSupported = false;

    CryptoService m_crypto;
    std::shared_ptr<BiometricService> m_biometrics;
};
