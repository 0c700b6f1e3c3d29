#include "access/restore_screen.h"

#include "access/biometric_service.h"
#include "access/enable_biometrics_dialog.h"
#include "access/restored_vault_settings.h"
#include "app/auto_lock_service.h"
#include "app/message_bar.h"
#include "app/navigator.h"
#include "common/app_error.h"
#include "common/diagnostics.h"
#include "l10n/app_localizations.h"
#include "sync/api_exception.h"
#include "sync/sync_error_text.h"
#include "sync/sync_link.h"
#include "vault/home_page.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// The text form of a setup-information member; nothing when it is absent
// or null.
std::optional<QString> textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return value.toVariant().toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

} // namespace

RestoreScreen::RestoreScreen(DeviceInfoService deviceInfo, QObject *parent)
    : Screen(parent)
    , m_deviceInfo(std::move(deviceInfo))
    , m_biometrics(std::make_shared<BiometricService>())
{
}

RestoreScreen::~RestoreScreen() = default;

void RestoreScreen::setToken(const QString &token)
{
    if (token == m_token)
        return;
    m_token = token;
    emit tokenChanged();
}

void RestoreScreen::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

void RestoreScreen::setRestoring(bool restoring)
{
    if (restoring == m_restoring)
        return;
    m_restoring = restoring;
    emit isRestoringChanged();
}

void RestoreScreen::goBack()
{
    if (m_restoring || !navigator())
        return;
    navigator()->pop(this);
}

QCoro::Task<> RestoreScreen::_restoreAndSync()
{
    if (m_restoring || !isShown())
        co_return; // the button is hidden while busy
    if (m_token.isEmpty() || m_password.isEmpty()) {
        messageBar()->show(AppLocalizations::of()->pleaseFillAllFieldsError());
        co_return;
    }

    // A sync link names the service and its certificate as well as the
    // token; anything else is the token as typed.
    const TokenInput input = readTokenInput(m_token);
    if (input.kind == TokenInput::BadLink) {
        messageBar()->show(AppLocalizations::of()->syncLinkInvalidError());
        co_return;
    }

    QPointer<RestoreScreen> self(this);
    setRestoring(true);
    const QString password = m_password;
    const QString token = input.kind == TokenInput::Link ? input.link.token : m_token;
    const std::optional<SyncEndpoint> linked =
        input.kind == TokenInput::Link ? std::optional(input.link.endpoint) : std::nullopt;

    VaultKey vaultKey;
    QString step;
    std::exception_ptr failure;
    try {
        auto restoring = restoreSettings(token, password, linked, &step);
        vaultKey = co_await restoring;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillShown(self))
        co_return;
    if (failure) {
        QString text = syncErrorText(failure);
        // The order to wipe is no text for a person: this machine was
        // unlinked from the account and may not join it again.
        if (text == ApiException::remoteWipeRequested)
            text = AppLocalizations::of()->restoreDeviceUnlinked();
        // C++ exceptions carry no stack trace; the step that failed stands
        // in for it.
        writeDiagnosticLine(QStringLiteral("ERROR CAPTURADO: ") + syncDiagnosticText(failure));
        writeDiagnosticLine(QStringLiteral("STACKTRACE: RestoreScreen::_restoreAndSync, paso: ") + step);
        messageBar()->show(AppLocalizations::of()->restoreError(text), MessageBar::Error);
        setRestoring(false);
        co_return;
    }

    auto offering = offerBiometrics(password);
    co_await offering;
    if (!stillShown(self))
        co_return; // a lock came first: its unlock screen stays, the key goes
    _navigateToHome(vaultKey);
}

QCoro::Task<VaultKey> RestoreScreen::restoreSettings(QString token, QString password,
                                                     std::optional<SyncEndpoint> linked, QString *step)
{
    QPointer<RestoreScreen> self(this);
    const AppLocalizations *texts = AppLocalizations::of();
    // Copies: the screen may go while this waits.
    ApiService api = linked ? ApiService(linked->origin, linked->pin) : m_api;
    DeviceInfoService deviceInfo = m_deviceInfo;
    CryptoService crypto = m_crypto;

    *step = QStringLiteral("identificador del dispositivo");
    auto identifying = deviceInfo.getDeviceIdentifier();
    const QString deviceId = co_await identifying;

    *step = QStringLiteral("información de configuración");
    auto asking = api.getSetupInfo(token);
    const QJsonObject setupInfo = co_await asking;
    if (!stillShown(self))
        co_return VaultKey();
    const std::optional<QString> salt = textOf(setupInfo.value(QStringLiteral("master_key_salt")));
    const std::optional<QString> verificationHash = textOf(setupInfo.value(QStringLiteral("verification_hash")));
    if (!salt || !verificationHash)
        throw AppError(texts->invalidCloudDataError());

    *step = QStringLiteral("derivación de la clave");
    const auto decodedSalt = QByteArray::fromBase64Encoding(salt->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodedSalt)
        throw AppError(KnownFailure::ServiceSaltNotBase64, QStringLiteral("The vault's salt from the service is not Base64."));
    auto deriving = crypto.deriveKeyFromPassword(password, *decodedSalt);
    const VaultKey key = co_await deriving;
    if (!stillShown(self))
        co_return VaultKey();
    auto hashing = crypto.hashKeyForVerification(key);
    const QByteArray digest = co_await hashing;
    // Checked before registering: a wrong password tells the service
    // nothing beyond the setup-information request.
    if (QString::fromLatin1(digest.toBase64()) != *verificationHash)
        throw AppError(texts->errorIncorrectMasterPassword());

    *step = QStringLiteral("registro del dispositivo");
    auto naming = deviceInfo.getOperatingSystem();
    const QString os = co_await naming;
    const OrderedJson record =
        ApiService::registrationRecord(deviceId, *salt, *verificationHash, texts->restoredDeviceName(os), os);
    auto registering = api.registerDevice(token, record);
    co_await registering;

    // From here on the run ends whether or not the screen is still shown (a
    // lock may have removed it): the service counts this machine as
    // registered now, and without the settings it could neither open the
    // vault nor register again.
    *step = QStringLiteral("guardado de la configuración");
    auto encrypting = crypto.encrypt(token, key);
    const QString encryptedToken = co_await encrypting;
    auto storing = storeRestoredVaultSettings(*salt, *verificationHash, deviceId, encryptedToken, linked);
    co_await storing;
    co_return key;
}

QCoro::Task<> RestoreScreen::offerBiometrics(QString password)
{
    QPointer<RestoreScreen> self(this);
    const std::shared_ptr<BiometricService> biometrics = m_biometrics;
    auto querying = biometrics->isSupported();
    const bool supported = co_await querying;
    if (!stillShown(self) || !supported)
        co_return;
    auto offering = _showEnableBiometricsDialog();
    const bool accepted = co_await offering;
    if (!stillShown(self) || !accepted)
        co_return;
    auto authenticating = biometrics->authenticate(AppLocalizations::of()->dialogAuthForBiometrics());
    const bool authenticated = co_await authenticating;
    if (!stillShown(self) || !authenticated)
        co_return;
    std::exception_ptr failure;
    try {
        auto enabling = biometrics->enableBiometrics(password);
        co_await enabling;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillShown(self))
        co_return;
    // The vault is restored either way; it opens in both cases.
    if (failure)
        messageBar()->show(AppLocalizations::of()->errorGeneric(syncErrorText(failure)), MessageBar::Error);
    else
        messageBar()->show(AppLocalizations::of()->biometricsEnabledMessage(), MessageBar::Success);
}

QCoro::Task<bool> RestoreScreen::_showEnableBiometricsDialog()
{
    if (!navigator())
        co_return false;
    auto showing = navigator()->showDialog(std::make_unique<EnableBiometricsDialog>());
    const QVariant answer = co_await showing;
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

void RestoreScreen::_navigateToHome(const VaultKey &vaultKey)
{
    if (!isShown() || !vaultKey.isValid())
        return;
    navigator()->clearAndShow(std::make_unique<MyHomePage>(vaultKey));
    AutoLockService::instance().vaultOpened();
}
