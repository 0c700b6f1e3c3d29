#pragma once

#include "app/screen.h"
#include "crypto/crypto_service.h"
#include "crypto/vault_key.h"
#include "sync/api_service.h"
#include "sync/device_info_service.h"
#include "transfer/export_service.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QCoroTask>
#include <memory>
#include <optional>

class ApiTokenDialog;
class BiometricService;
class BiometricPasswordDialog;
class Navigator;

// The settings of the unlocked vault: lock, categories, sync token, import,
// export, auto-lock time, fingerprint unlock and close-and-reset, with the
// application's name and version at the foot. Holds the vault key for its
// lifetime and hands it on; never stores it.
class SettingsScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen")
    Q_PROPERTY(bool isBiometricSupported READ isBiometricSupported NOTIFY biometricChanged)
    Q_PROPERTY(bool isBiometricEnabled READ isBiometricEnabled NOTIFY biometricChanged)
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)
    Q_PROPERTY(bool isTokenLoading READ isTokenLoading NOTIFY tokenChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(int autoLockMinutes READ autoLockMinutes NOTIFY autoLockMinutesChanged)
    Q_PROPERTY(QString syncTokenSubtitle READ syncTokenSubtitle NOTIFY tokenChanged)
    Q_PROPERTY(QString autoLockSubtitle READ autoLockSubtitle NOTIFY autoLockMinutesChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    // Rows whose screens are not part of this build are shown disabled.
    Q_PROPERTY(bool isSyncTokenAvailable READ isSyncTokenAvailable CONSTANT)
    Q_PROPERTY(bool isImportAvailable READ isImportAvailable CONSTANT)
public:
    // deviceInfo: where the operating system's name comes from.
    explicit SettingsScreen(VaultKey vaultKey, DeviceInfoService deviceInfo = DeviceInfoService(),
                            QObject *parent = nullptr);
    ~SettingsScreen() override;
    QUrl viewUrl() const override { return view("settings/SettingsScreenView.qml"); }
    void onShown() override;

    const VaultKey &vaultKey() const { return m_vaultKey; }
    bool isBiometricSupported() const { return m_isBiometricSupported; }
    bool isBiometricEnabled() const { return m_isBiometricEnabled; }
    bool isExporting() const { return m_exporting; }
    bool isTokenLoading() const { return m_tokenLoading; }
    bool isConnecting() const { return m_connecting; }
    int autoLockMinutes() const { return m_autoLockMinutes; }
    const std::optional<QString> &apiToken() const { return m_apiToken; }
    QString syncTokenSubtitle() const;
    QString autoLockSubtitle() const;
    QString versionText() const;
    bool isSyncTokenAvailable() const;
    bool isImportAvailable() const;

    Q_INVOKABLE void goBack();
    // The rows, in order.
    Q_INVOKABLE void lockApp();
    Q_INVOKABLE void openManageCategories();
    Q_INVOKABLE void openApiTokenDialog();
    Q_INVOKABLE void openImport();
    Q_INVOKABLE void startExport() { _startExportProcess(); }
    Q_INVOKABLE void showAutoLockDialog() { _showAutoLockDialog(); }
    Q_INVOKABLE void handleBiometricSwitch(bool enable) { _handleBiometricSwitch(enable); }
    Q_INVOKABLE void showCloseVaultDialog() { _showCloseVaultConfirmationDialog(); }

    // The three loads started on opening; none throws.
    QCoro::Task<> _loadAndDecryptToken();
    QCoro::Task<> _checkBiometrics();
    QCoro::Task<> _loadAutoLockSetting();
    QCoro::Task<> _loadVersion();

    // Device linking: the token dialog over this screen (not awaited), and
    // the dialog's connect action, which registers this device under the
    // token and only then stores the token, encrypted under the vault key.
    // Reports its outcome itself; never throws.
    void _showTokenDialog();
    QCoro::Task<> _connectAndSaveToken(QString token);
    // The token dialog's unlink button: forgets the token, the service's
    // origin and pin and the sync mark; the vault itself stays.
    QCoro::Task<> _unlink();

    QCoro::Task<> _showAutoLockDialog();
    QCoro::Task<> _showCloseVaultConfirmationDialog();

    QCoro::Task<> _handleBiometricSwitch(bool enable);
    QCoro::Task<> _promptForMasterPasswordAndEnable();
    // The confirmation dialog's enable button: verifies the typed password
    // and turns biometric unlock on; reports on the message bar either way.
    QCoro::Task<> _verifyAndEnableBiometrics(QPointer<BiometricPasswordDialog> dialog);
    // Constant time: unequal lengths differ; otherwise every byte pair is
    // examined.
    static bool areHashesEqual(const QByteArray &a, const QByteArray &b);

    QCoro::Task<> _startExportProcess();
    // True only for the right master password; cancelling gives false.
    QCoro::Task<bool> _promptForMasterPassword();
    // The export password dialog's check; never throws.
    QCoro::Task<bool> _isMasterPassword(QString password);

signals:
    void biometricChanged();
    void isExportingChanged();
    void tokenChanged();
    void isConnectingChanged();
    void autoLockMinutesChanged();
    void versionTextChanged();

protected:
    // For the device-linking dialog.
    void setApiToken(std::optional<QString> token);
    void setConnecting(bool connecting);

private:
    void setExporting(bool exporting);
    void setBiometricEnabled(bool enabled);

    const VaultKey m_vaultKey;
    bool m_isBiometricSupported = false;
    bool m_isBiometricEnabled = false;
    bool m_exporting = false;
    bool m_tokenLoading = true;
    bool m_connecting = false;
    int m_autoLockMinutes;
    std::optional<QString> m_apiToken;
    // The version line is composed when read, so it follows the language.
    enum class VersionState { Loading, Known, Unavailable };
    VersionState m_versionState = VersionState::Loading;
    QString m_version;
    QString m_buildNumber;

    CryptoService m_crypto;
    ApiService m_api;
    DeviceInfoService m_deviceInfo;
    QPointer<ApiTokenDialog> m_tokenDialog;
    std::shared_ptr<BiometricService> m_biometrics;
    ExportService m_export;
};
