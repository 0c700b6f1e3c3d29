#pragma once

#include "app/screen.h"
#include "crypto/crypto_service.h"
#include "crypto/vault_key.h"
#include "sync/api_service.h"
#include "sync/device_info_service.h"

#include <QString>
#include <QCoroTask>
#include <memory>
#include <optional>

class BiometricService;

// Sets this machine up for a vault that exists at the sync service: with
// the API token and the master password it fetches the vault's salt and
// digest, checks the password against them before anything is registered,
// registers this device, stores the vault's settings, offers biometric
// unlock and opens the home screen, whose first load then brings the
// entries in.
class RestoreScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Navigator")
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY tokenChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool isRestoring READ isRestoring NOTIFY isRestoringChanged)
public:
    // deviceInfo: where this machine's identifier comes from.
    explicit RestoreScreen(DeviceInfoService deviceInfo = DeviceInfoService(), QObject *parent = nullptr);
    ~RestoreScreen() override;

    QUrl viewUrl() const override { return view("access/RestoreScreenView.qml"); }

    QString token() const { return m_token; }
    void setToken(const QString &token);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool isRestoring() const { return m_restoring; }

    // The restore button.
    Q_INVOKABLE void restoreAndSync() { _restoreAndSync(); }
    // The back button: to the welcome screen below.
    Q_INVOKABLE void goBack();

    // Never throws: failures are reported on the screen.
    QCoro::Task<> _restoreAndSync();
    // Completes with true only when the user accepts.
    QCoro::Task<bool> _showEnableBiometricsDialog();

signals:
    void tokenChanged();
    void passwordChanged();
    void isRestoringChanged();

private:
    // The steps that can fail, up to the stored settings; throws. Completes
    // with the derived key, or an invalid key when the screen went away
    // before this machine was registered; once registered, it stores the
    // settings whether or not the screen is still shown. `linked`: the
    // origin and pin of a sync link, used for every request and stored with
    // the settings.
    QCoro::Task<VaultKey> restoreSettings(QString token, QString password, std::optional<SyncEndpoint> linked,
                                          QString *step);
    QCoro::Task<> offerBiometrics(QString password);
    void _navigateToHome(const VaultKey &vaultKey);
    void setRestoring(bool restoring);

    QString m_token;
    QString m_password;
    bool m_restoring = false;

    ApiService m_api;
    DeviceInfoService m_deviceInfo;
    CryptoService m_crypto;
    // Shared with running coroutines: a fingerprint request may still be
    // finishing after the screen is gone.
    std::shared_ptr<BiometricService> m_biometrics;
};
