/*
 * Drives new-vault creation from two password fields: each change to the first field recomputes
 * the strength meter, and the save action runs one coroutine. That coroutine validates the fields,
 * derives a key from a fresh salt, stores the settings, offers biometric unlock and replaces every
 * screen with the home page. It copies the password and services before its first wait and checks
 * after each wait that the screen is still shown. m_isLoading blocks a second run and the cancel
 * button meanwhile.
 */
#include "access/setup_screen.h"

#include "access/biometric_service.h"
#include "access/enable_biometrics_dialog.h"
#include "access/new_vault_settings.h"
#include "app/auto_lock_service.h"
#include "app/message_bar.h"
#include "app/navigator.h"
#include "common/app_error.h"
#include "crypto/password_utils.h"
#include "crypto/secret_text.h"
#include "l10n/app_localizations.h"
#include "vault/home_page.h"

#include <optional>

namespace {

// An AppError gives its own display text; any other exception gives its what() text, prefixed.
QString describe(const std::exception &error)
{
    if (const auto *appError = dynamic_cast<const AppError *>(&error))
        return appError->displayText();
    return QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
}

} // namespace

SetupScreen::SetupScreen(QObject *parent)
    : Screen(parent)
    , m_biometrics(std::make_shared<BiometricService>())
{
}

SetupScreen::~SetupScreen()
{
    // The fields' texts share this storage: wiping it here wipes theirs.
    wipeText(m_password);
    wipeText(m_confirmPassword);
}

void SetupScreen::setPassword(const QString &password)
{
    // A repeated value returns early, so neither the signal nor the strength recalculation runs.
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
    _checkPasswordStrength();
}

void SetupScreen::setConfirmPassword(const QString &confirmPassword)
{
    if (confirmPassword == m_confirmPassword)
        return;
    m_confirmPassword = confirmPassword;
    emit confirmPasswordChanged();
}

void SetupScreen::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void SetupScreen::_checkPasswordStrength()
{
    const AppLocalizations *texts = AppLocalizations::of();
    // The four localized labels are passed in; strength, label and colour come back together and
    // are published by one signal.
    const PasswordAnalysis analysis = PasswordUtils::checkPasswordStrength(
        m_password, texts->strengthVeryWeak(), texts->strengthWeak(), texts->strengthGood(),
        texts->strengthStrong());
    m_strength = analysis.strength;
    m_strengthLabel = analysis.label;
    m_strengthColor = analysis.color;
    emit strengthChanged();
}

void SetupScreen::createMasterPassword()
{
    // The returned task is not awaited; the coroutine reports through the message bar on its own.
    _createMasterPassword();
}

void SetupScreen::cancel()
{
    // Ignored while creation runs, so the screen is never popped under the coroutine.
    if (m_isLoading || !navigator())
        return;
    navigator()->pop(this);
}

QCoro::Task<> SetupScreen::_createMasterPassword()
{
    if (m_isLoading || !isShown())
        co_return; // the save button is disabled while busy
    const AppLocalizations *texts = AppLocalizations::of();
    // The empty check comes first, so two empty fields report the empty-password error, not a
    // mismatch.
    if (m_password.isEmpty()) {
        messageBar()->show(texts->errorEmptyPassword());
        co_return;
    }
    if (m_confirmPassword != m_password) {
        messageBar()->show(texts->passwordsDoNotMatchError());
        co_return;
    }

    QPointer<SetupScreen> self(this);
    // Set before the first wait, so a second press stops at the guard above.
    setLoading(true);
    // The coroutine keeps its own copies: the screen may go while it waits.
    const QString masterPassword = m_password;
    CryptoService crypto = m_crypto;
    DeviceInfoService deviceInfo = m_deviceInfo;
    const std::shared_ptr<BiometricService> biometrics = m_biometrics;

    VaultKey vaultKey;
    // Holds the error text. The try covers salt, derivation, digest, identifier and every settings
    // write, so any std::exception thrown there ends in the message below.
    std::optional<QString> failure;
    try {
        const QByteArray salt = CryptoService::generateSalt();
        auto deriving = crypto.deriveKeyFromPassword(masterPassword, salt);
        vaultKey = co_await deriving;
        // Returning here, before storeNewVaultSettings, leaves nothing on disk when the screen
        // went away during a wait.
        if (!stillShown(self))
            co_return;
        auto hashing = crypto.hashKeyForVerification(vaultKey);
        const QByteArray digest = co_await hashing;
        if (!stillShown(self))
            co_return;
        auto identifying = deviceInfo.getDeviceIdentifier();
        const QString deviceId = co_await identifying;
        if (!stillShown(self))
            co_return;
        // Once started, storing is awaited to the end even if the screen goes; shownness is
        // checked only afterwards.
        auto storing = storeNewVaultSettings(salt, digest, deviceId);
        co_await storing;
    } catch (const std::exception &error) {
        failure = describe(error);
    }
    if (!stillShown(self))
        co_return;
    if (failure) {
        messageBar()->show(AppLocalizations::of()->vaultCreationError(*failure), MessageBar::Error);
        // Loading is cleared only on failure; on success the screen stays busy until it is
        // replaced.
        setLoading(false);
        co_return;
    }

    // The vault exists from here on; only the biometric offer remains.
    auto querying = biometrics->isSupported();
    const bool supported = co_await querying;
    if (!stillShown(self))
        co_return;
    // Each biometric step is skipped when the previous one answered no; the vault still opens
    // below.
    if (supported) {
        auto offering = _showEnableBiometricsDialog();
        const bool accepted = co_await offering;
        if (!stillShown(self))
            co_return;
        if (accepted) {
            auto authenticating = biometrics->authenticate(AppLocalizations::of()->dialogAuthForBiometrics());
            const bool authenticated = co_await authenticating;
            if (!stillShown(self))
                co_return;
            if (authenticated) {
                std::optional<QString> enableFailure;
                try {
                    auto enabling = biometrics->enableBiometrics(masterPassword);
                    co_await enabling;
                } catch (const std::exception &error) {
                    enableFailure = describe(error);
                }
                if (!stillShown(self))
                    co_return;
                // The vault is created either way; it opens in both cases.
                if (enableFailure)
                    messageBar()->show(AppLocalizations::of()->errorGeneric(*enableFailure), MessageBar::Error);
                else
                    messageBar()->show(AppLocalizations::of()->biometricsEnabledMessage(), MessageBar::Success);
            }
        }
    }
    _navigateToHome(vaultKey);
}

QCoro::Task<bool> SetupScreen::_showEnableBiometricsDialog()
{
    if (!navigator())
        co_return false;
    auto showing = navigator()->showDialog(std::make_unique<EnableBiometricsDialog>());
    const QVariant answer = co_await showing;
    // Any answer other than a boolean true, including none, counts as refusal.
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

void SetupScreen::_navigateToHome(const VaultKey &vaultKey)
{
    // A lock may have removed every screen meanwhile: the unlock screen it
    // put up stays, and the key is dropped here.
    if (!isShown())
        return;
    // The home page becomes the only screen, holding the key; the auto-lock service is told
    // afterwards.
    navigator()->clearAndShow(std::make_unique<MyHomePage>(vaultKey));
    AutoLockService::instance().vaultOpened();
}
