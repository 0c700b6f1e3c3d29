#pragma once

#include "app/screen.h"
#include "crypto/crypto_service.h"
#include "crypto/vault_key.h"
#include "sync/device_info_service.h"

#include <QColor>
#include <QString>
#include <QCoroTask>
#include <memory>

class BiometricService;

// Creates a new, empty vault: the master password typed twice with a live
// strength meter, then salt, key, digest and device id stored, the
// biometric offer, and the home screen alone with the new key.
class SetupScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Navigator")
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY
                   confirmPasswordChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(double strength READ strength NOTIFY strengthChanged)
    Q_PROPERTY(QString strengthLabel READ strengthLabel NOTIFY strengthChanged)
    Q_PROPERTY(QColor strengthColor READ strengthColor NOTIFY strengthChanged)
public:
    explicit SetupScreen(QObject *parent = nullptr);
    ~SetupScreen() override;

    QUrl viewUrl() const override { return view("access/SetupScreenView.qml"); }

    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString confirmPassword() const { return m_confirmPassword; }
    void setConfirmPassword(const QString &confirmPassword);
    bool isLoading() const { return m_isLoading; }
    double strength() const { return m_strength; }
    QString strengthLabel() const { return m_strengthLabel; }
    QColor strengthColor() const { return m_strengthColor; }

    // The save button.
    Q_INVOKABLE void createMasterPassword();
    // The cancel button: back to the screen below (the welcome screen).
    Q_INVOKABLE void cancel();

    QCoro::Task<> _createMasterPassword();
    // Completes with true only when the user accepts.
    QCoro::Task<bool> _showEnableBiometricsDialog();
    void _checkPasswordStrength();

signals:
    void passwordChanged();
    void confirmPasswordChanged();
    void isLoadingChanged();
    void strengthChanged();

private:
    void _navigateToHome(const VaultKey &vaultKey);
    void setLoading(bool loading);

    QString m_password;
    QString m_confirmPassword;
    bool m_isLoading = false;
    double m_strength = 0.0;
    QString m_strengthLabel;
    QColor m_strengthColor = Qt::transparent;

    CryptoService m_crypto;
    DeviceInfoService m_deviceInfo;
    // Shared with running coroutines: a fingerprint request may still be
    // finishing after the screen is gone.
    std::shared_ptr<BiometricService> m_biometrics;
};
