/*
 * Backs the settings page. Each time it is shown, it loads the sync token, the biometric state,
 * the auto-lock time and the app version side by side, and its row actions open dialogs or screens
 * through the navigator. The longer flows (linking a device, turning on fingerprint unlock,
 * exporting, wiping the vault) are coroutines. They copy the services and key they need, hold the
 * screen through a QPointer and re-check it after each wait, so a lock or a navigation during a
 * wait only drops the screen updates. The token dialog is remembered in m_tokenDialog, so the
 * connect flow can mirror its busy state into the dialog and close it. Outcomes are reported on
 * the message bar.
 */
#include "settings/settings_screen.h"


#include "access/biometric_service.h"
#include "access/login_screen.h"
#include "app/auto_lock_service.h"
#include "app/message_bar.h"
#include "app/navigator.h"
#include "app/welcome_screen.h"
#include "common/app_error.h"
#include "common/diagnostics.h"
#include "common/error_text.h"
#include "l10n/app_localizations.h"
#include "settings/api_token_dialog.h"
#include "settings/app_version.h"
#include "settings/auto_lock_dialog.h"
#include "settings/biometric_password_dialog.h"
#include "settings/close_vault_dialog.h"
#include "settings/export_password_dialog.h"
#include "settings/export_warning_dialog.h"
#include "settings/manage_categories_screen.h"
#include "storage/data_wipe_service.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/api_exception.h"
#include "sync/sync_endpoint.h"
#include "sync/sync_error_text.h"
#include "transfer/csv_file_picker.h"
#include "transfer/csv_file_saver.h"
#include "transfer/import_screen.h"

#include <nlohmann/json.hpp>

namespace {

QString key(const char *name)
{
    // Settings keys are plain Latin-1 C strings, turned into QString for the settings store.
    return QString::fromLatin1(name);
}

QCoro::Task<bool> refused()
{
    // Used as the password check once the screen is gone, so every password is refused.
    co_return false;
}

// A stored Base64 value, strictly decoded; nothing when it is not Base64.
std::optional<QByteArray> decodeStored(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // With AbortOnBase64DecodingErrors, any character outside Base64 yields no value instead of a
    // partly decoded array; the text is first taken as Latin-1.
    auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

SettingsScreen::SettingsScreen(VaultKey vaultKey, DeviceInfoService deviceInfo, QObject *parent)
    : Screen(parent)
    , m_vaultKey(std::move(vaultKey))
    , m_autoLockMinutes(SettingsKeys::defaultAutoLockMinutes)
    , m_deviceInfo(std::move(deviceInfo))
    , m_biometrics(std::make_shared<BiometricService>())
{
    // The subtitles are composed here: they follow the catalogue's language.
    connect(AppLocalizations::of(), &AppLocalizations::languageChanged, this, [this] {
        // Only the signals are sent; the getters build the strings from the current catalogue when
        // the view reads them again.
        emit tokenChanged();
        emit autoLockMinutesChanged();
        emit versionTextChanged();
    });
}

SettingsScreen::~SettingsScreen() = default;

// Unlike the categories screen, nothing here limits loading to the first display: every call
// starts all four loads again.
void SettingsScreen::onShown()
{
    // Side by side; each updates the screen when it ends.
    _loadAndDecryptToken();
    _checkBiometrics();
    _loadAutoLockSetting();
    _loadVersion();
}

QString SettingsScreen::syncTokenSubtitle() const
{
    const AppLocalizations *texts = AppLocalizations::of();
    // The loading state wins over any token, and a stored but empty token counts as not
    // configured.
    if (m_tokenLoading)
        return texts->settingsSyncTokenSubtitleLoading();
    if (m_apiToken && !m_apiToken->isEmpty())
        return texts->settingsSyncTokenSubtitleSyncsWith(currentSyncEndpoint().origin.toString());
    return texts->settingsSyncTokenSubtitleNotConfigured();
}

QString SettingsScreen::versionText() const
{
    const AppLocalizations *texts = AppLocalizations::of();
    switch (m_versionState) {
    case VersionState::Loading:
        return texts->settingsVersionLoading();
    case VersionState::Known:
        return texts->settingsVersionText(m_version, m_buildNumber);
    case VersionState::Unavailable:
        break;
    }
    // Unavailable breaks out of the switch and falls through to this final return.
    return texts->settingsVersionUnavailable();
}

QString SettingsScreen::autoLockSubtitle() const
{
    const AppLocalizations *texts = AppLocalizations::of();
    // A value of 0 shows the plain auto-lock label instead of an after-N-minutes subtitle; for
    // example, 5 gives that subtitle with 5.
    if (m_autoLockMinutes == 0)
        return texts->settingsAutoLock();
    return texts->settingsAutoLockSubtitleAfter(m_autoLockMinutes);
}

bool SettingsScreen::isSyncTokenAvailable() const
{
    return true;
}

bool SettingsScreen::isImportAvailable() const
{
    return true;
}

void SettingsScreen::setApiToken(std::optional<QString> token)
{
    // There is no equality check here: every call notifies the view, even when the token is
    // unchanged.
    m_apiToken = std::move(token);
    emit tokenChanged();
}

void SettingsScreen::setConnecting(bool connecting)
{
    if (connecting == m_connecting)
        return;
    m_connecting = connecting;
    emit isConnectingChanged();
    // The open token dialog gets the same connecting state, so its controls show that a link is in
    // progress.
    if (m_tokenDialog)
        m_tokenDialog->setConnecting(connecting);
}

void SettingsScreen::setExporting(bool exporting)
{
    if (exporting == m_exporting)
        return;
    m_exporting = exporting;
    emit isExportingChanged();
}

void SettingsScreen::setBiometricEnabled(bool enabled)
{
    // An unchanged value sends no signal.
    if (enabled == m_isBiometricEnabled)
        return;
    m_isBiometricEnabled = enabled;
    emit biometricChanged();
}

// --- rows -------------------------------------------------------------------

void SettingsScreen::goBack()
{
    if (isShown())
        navigator()->pop(this);
}

void SettingsScreen::lockApp()
{
    if (!isShown())
        return;
    // Exactly an idle lock: no way back remains.
    AutoLockService::instance().closeVault(navigator(), std::make_unique<LoginScreen>());
}

void SettingsScreen::openManageCategories()
{
    // Each push creates a new categories screen with its own copy of the vault key.
    if (isShown())
        navigator()->push(std::make_unique<ManageCategoriesScreen>(m_vaultKey));
}

void SettingsScreen::openApiTokenDialog()
{
    _showTokenDialog();
}

void SettingsScreen::openImport()
{
    if (!isShown())
        return;
    // "Back to Settings" pops the import screen, so this screen stays beneath it.
    navigator()->push(std::make_unique<ImportScreen>(m_vaultKey, CsvFilePicker::openDialog));
}

// --- loads on opening -------------------------------------------------------

QCoro::Task<> SettingsScreen::_loadAndDecryptToken()
{
    QPointer<SettingsScreen> self(this);
    std::optional<QString> token;
    try {
        auto opening = SettingsStore::getInstance();
        SettingsStore *settings = co_await opening;
        // If the screen left while the store was opening, nothing is read.
        if (!stillShown(self))
            co_return;
        const std::optional<QString> stored = settings->getString(key(SettingsKeys::apiToken));
        // An empty stored string counts as no token, and decryption is skipped.
        if (stored && !stored->isEmpty()) {
            // The crypto service is copied into the coroutine frame, so the wait does not depend
            // on the screen's member.
            CryptoService crypto = m_crypto;
            auto decrypting = crypto.decrypt(*stored, m_vaultKey);
            token = co_await decrypting;
        }
    } catch (...) {
        // A failed read or decryption is only logged, and the token is then treated as absent.
        writeDiagnosticLine(QStringLiteral("Error al cargar el token: ") + diagnosticErrorText(std::current_exception()));
    }
    if (!stillShown(self))
        co_return;
    m_apiToken = std::move(token);
    // Loading ends whenever the screen is still shown, so the subtitle leaves the loading text
    // even after a failure.
    m_tokenLoading = false;
    emit tokenChanged();
}

QCoro::Task<> SettingsScreen::_checkBiometrics()
{
    QPointer<SettingsScreen> self(this);
    // The shared copy keeps the biometric service alive through both waits, even if the screen is
    // destroyed.
    const std::shared_ptr<BiometricService> biometrics = m_biometrics;
    auto asking = biometrics->isSupported();
    const bool supported = co_await asking;
    auto reading = biometrics->isBiometricEnabled();
    // The two questions are asked one after the other, and nothing is applied until both have
    // answers.
    const bool enabled = co_await reading;
    if (!stillShown(self))
        co_return;
    m_isBiometricSupported = supported;
    m_isBiometricEnabled = enabled;
    emit biometricChanged();
}

QCoro::Task<> SettingsScreen::_loadAutoLockSetting()
{
    QPointer<SettingsScreen> self(this);
    auto opening = SettingsStore::getInstance();
    SettingsStore *settings = co_await opening;
    if (!stillShown(self))
        co_return;
    // A missing value falls back to the default minutes.
    m_autoLockMinutes =
        settings->getInt(key(SettingsKeys::autoLockMinutes)).value_or(SettingsKeys::defaultAutoLockMinutes);
    emit autoLockMinutesChanged();
}

QCoro::Task<> SettingsScreen::_loadVersion()
{
    QPointer<SettingsScreen> self(this);
    std::optional<AppVersion> version;
    try {
        auto asking = AppVersion::fromPlatform();
        version = co_await asking;
    } catch (...) {
    }
    if (!stillShown(self))
        co_return;
    if (version) {
        m_versionState = VersionState::Known;
        m_version = version->version;
        m_buildNumber = version->buildNumber;
    } else {
        m_versionState = VersionState::Unavailable;
    }
    emit versionTextChanged();
}

// --- device linking ---------------------------------------------------------

void SettingsScreen::_showTokenDialog()
{
    if (!isShown())
        return;
    QPointer<SettingsScreen> self(this);
    // Both actions hold the screen weakly, so pressing in a dialog that outlives the screen does
    // nothing.
    ApiTokenDialog::ConnectAction connect = [self](const QString &token) {
        if (self)
            self->_connectAndSaveToken(token);
    };
    ApiTokenDialog::UnlinkAction unlink;
    // Unlinking is offered only while a non-empty token is held; otherwise the action stays empty.
    if (m_apiToken && !m_apiToken->isEmpty()) {
        unlink = [self] {
            if (self)
                self->_unlink();
        };
    }
    // The dialog starts with the current token text, or an empty one, and with the current
    // connecting state.
    auto dialog = std::make_unique<ApiTokenDialog>(m_apiToken.value_or(QString()), std::move(connect), m_connecting,
                                                   std::move(unlink));
    m_tokenDialog = dialog.get();
    // Not awaited: linking closes the dialog itself.
    navigator()->showDialog(std::move(dialog));
}

QCoro::Task<> SettingsScreen::_connectAndSaveToken(QString token)
{
    QPointer<SettingsScreen> self(this);
    // A second connect while one is running is ignored; m_connecting is set before the first wait
    // below.
    if (!stillShown(self) || m_connecting)
        co_return;
    const AppLocalizations *texts = AppLocalizations::of();
    // A sync link also says where the service is and which certificate it
    // shows; it is tried there and kept only once the service accepted it.
    const TokenInput input = readTokenInput(token);
    // A malformed link is reported at once, before the connecting state changes or any network
    // call is made.
    if (input.kind == TokenInput::BadLink) {
        messageBar()->show(texts->cloudConnectErrorMessage(texts->syncLinkInvalidError()), MessageBar::Error);
        co_return;
    }
    const std::optional<SyncEndpoint> linked =
        input.kind == TokenInput::Link ? std::optional(input.link.endpoint) : std::nullopt;
    // For a link, the token inside it replaces the typed text; that token is the one registered
    // and stored.
    if (linked)
        token = input.link.token;
    setConnecting(true);
    // Copies: the screen may go while this waits.
    ApiService api = linked ? ApiService(linked->origin, linked->pin) : m_api;
    DeviceInfoService deviceInfo = m_deviceInfo;
    CryptoService crypto = m_crypto;
    const VaultKey vaultKey = m_vaultKey;

    std::exception_ptr failure;
    try {
        auto opening = SettingsStore::getInstance();
        SettingsStore *settings = co_await opening;
        const std::optional<QString> deviceId = settings->getString(key(SettingsKeys::deviceId));
        const std::optional<QString> salt = settings->getString(key(SettingsKeys::masterSalt));
        const std::optional<QString> hash = settings->getString(key(SettingsKeys::masterHash));
        // All three local values must exist. If any is missing, the flow fails with a translated
        // message before the service is contacted.
        if (!deviceId || !salt || !hash)
            throw AppError(texts->missingConfigData());

        auto naming = deviceInfo.getOperatingSystem();
        const QString os = co_await naming;
        // The name the account's owner reads in the service's device list,
        // in this device's language.
        const OrderedJson record = ApiService::registrationRecord(
            *deviceId, *salt, *hash, texts->primaryDeviceName(os), os);
        // The token is sent to the service before anything is stored, so a refusal throws and
        // leaves the settings untouched.
        auto registering = api.registerDevice(token, record);
        co_await registering;

        // Only a token the service has accepted is kept, and never in the
        // clear. Stored even when the screen has gone meanwhile: the service
        // already counts this device as linked. The link's endpoint goes
        // first, so the new token is never sent to the old service.
        if (linked) {
            auto pointing = storeSyncEndpoint(*linked);
            // If the endpoint cannot be written, the flow stops before the token is written.
            if (!co_await pointing)
                throw AppError(KnownFailure::SyncLinkNotSaved, QStringLiteral("The sync link could not be saved."));
        }
        auto encrypting = crypto.encrypt(token, vaultKey);
        const QString encrypted = co_await encrypting;
        auto storing = settings->setString(key(SettingsKeys::apiToken), encrypted);
        if (!co_await storing)
            throw AppError(KnownFailure::ApiTokenNotSaved, QStringLiteral("The API token could not be saved."));
    } catch (...) {
        failure = std::current_exception();
    }
    // If the screen is gone, whatever was already stored stays, and no bar is shown.
    if (!stillShown(self))
        co_return;
    if (failure) {
        // The dialog stays open with the text as typed.
        const QString text = syncErrorText(failure);
        messageBar()->show(texts->cloudConnectErrorMessage(text), MessageBar::Error);
        // The bar passes; the way out stays in the dialog.
        if (Dialog::stillShown(m_tokenDialog))
            m_tokenDialog->setShowsSecondMachineHint(isRefusal(failure, ApiException::Refusal::DeviceNotAdded));
    } else {
        // The screen keeps the registered token (the one from the link, when there was one), so
        // the subtitle now names the synced origin.
        setApiToken(token);
        if (Dialog::stillShown(m_tokenDialog))
            m_tokenDialog->done();
        messageBar()->show(texts->cloudConnectSuccessMessage(), MessageBar::Success);
    }
    // Reached after both outcomes whenever the screen is still shown, which also clears the
    // dialog's connecting state.
    setConnecting(false);
}

QCoro::Task<> SettingsScreen::_unlink()
{
    QPointer<SettingsScreen> self(this);
    // Unlinking is ignored while a connect is running.
    if (!stillShown(self) || m_connecting)
        co_return;
    auto forgetting = forgetSyncLink();
    const bool forgotten = co_await forgetting;
    if (!stillShown(self))
        co_return;
    // When the link cannot be forgotten, the token and the dialog stay as they were.
    if (!forgotten) {
        messageBar()->show(AppLocalizations::of()->errorGeneric(QStringLiteral("The settings could not be saved.")),
                           MessageBar::Error);
        co_return;
    }
    setApiToken(std::nullopt);
    if (Dialog::stillShown(m_tokenDialog))
        m_tokenDialog->done();
    messageBar()->show(AppLocalizations::of()->unlinkSuccessMessage(), MessageBar::Success);
}

// --- auto-lock dialog -------------------------------------------------------

QCoro::Task<> SettingsScreen::_showAutoLockDialog()
{
    QPointer<SettingsScreen> self(this);
    if (!stillShown(self))
        co_return;
    auto choosing = navigator()->showDialog(std::make_unique<AutoLockDialog>(m_autoLockMinutes));
    const QVariant chosen = co_await choosing;
    // An invalid answer means the dialog was dismissed; a choice arrives as a number of minutes.
    if (!chosen.isValid())
        co_return; // closed without a choice: nothing changes
    const int minutes = chosen.toInt();
    auto opening = SettingsStore::getInstance();
    SettingsStore *settings = co_await opening;
    auto writing = settings->setInt(key(SettingsKeys::autoLockMinutes), minutes);
    const bool written = co_await writing;
    // A failed write is only logged, and the screen still shows the chosen minutes.
    if (!written)
        writeDiagnosticLine(QStringLiteral("No se pudo guardar auto_lock_minutes en el disco"));
    if (stillShown(self)) {
        m_autoLockMinutes = minutes;
        emit autoLockMinutesChanged();
    }
    // The new time applies from now.
    AutoLockService::instance().resetTimer();
}

// --- close and reset --------------------------------------------------------

QCoro::Task<> SettingsScreen::_showCloseVaultConfirmationDialog()
{
    QPointer<SettingsScreen> self(this);
    if (!stillShown(self))
        co_return;
    // The navigator is held weakly because a lock during the dialog may replace this screen while
    // the navigator remains.
    QPointer<Navigator> nav = navigator();
    auto asking = nav->showDialog(std::make_unique<CloseVaultDialog>());
    const QVariant answer = co_await asking;
    // Both a false answer and a dismissal (an invalid variant) convert to false and end the flow
    // here.
    if (!answer.toBool() || !nav)
        co_return;

    QString failure;
    try {
        DataWipeService wipe;
        auto wiping = wipe.wipeAllData();
        co_await wiping;
        // The vault is gone: the welcome screen alone, whatever was shown
        // meanwhile (an idle lock may have replaced this screen).
        if (nav)
            AutoLockService::instance().closeVault(nav, std::make_unique<WelcomeScreen>());
    } catch (...) {
        // The error goes to the navigator's bar, because the settings screen may already be gone.
        failure = errorText(std::current_exception());
    }
    if (!failure.isEmpty() && nav)
        nav->messageBar()->show(AppLocalizations::of()->closeVaultErrorMessage(failure), MessageBar::Error);
}

// --- biometric switch -------------------------------------------------------

bool SettingsScreen::areHashesEqual(const QByteArray &a, const QByteArray &b)
{
    // The comparison is left to the crypto service's digest comparison.
    return CryptoService::digestsEqual(a, b);
}

QCoro::Task<> SettingsScreen::_handleBiometricSwitch(bool enable)
{
    QPointer<SettingsScreen> self(this);
    const std::shared_ptr<BiometricService> biometrics = m_biometrics;
    if (enable) {
        // Turning the switch on first asks the system to confirm the user. A refusal, or a screen
        // that has closed, ends the flow with the flag unchanged.
        auto authenticating = biometrics->authenticate(AppLocalizations::of()->dialogAuthForBiometrics());
        const bool confirmed = co_await authenticating;
        if (!confirmed || !stillShown(self))
            co_return;
        auto prompting = _promptForMasterPasswordAndEnable();
        co_await prompting;
        co_return;
    }

    QPointer<Navigator> nav = navigator();
    QString failure;
    try {
        auto disabling = biometrics->disableBiometrics();
        co_await disabling;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!stillShown(self))
        co_return;
    // In the branch below the flag is not changed: the signal makes the view read it again, so the
    // switch returns to on.
    if (!failure.isEmpty()) {
        // The keyring could not drop the password: the switch stays on.
        emit biometricChanged();
        messageBar()->show(AppLocalizations::of()->errorGeneric(failure), MessageBar::Error);
        co_return;
    }
    setBiometricEnabled(false);
    // Disabling ends with a bar that has no error or success style given.
    messageBar()->show(AppLocalizations::of()->biometricsDisabledMessage());
}

QCoro::Task<> SettingsScreen::_promptForMasterPasswordAndEnable()
{
    QPointer<SettingsScreen> self(this);
    if (!stillShown(self))
        co_return;
    // The dialog runs this action with itself as the argument; the showing below only waits for
    // the dialog to close.
    BiometricPasswordDialog::EnableAction enable = [self](BiometricPasswordDialog *dialog) {
        if (self)
            self->_verifyAndEnableBiometrics(dialog);
    };
    auto showing = navigator()->showDialog(std::make_unique<BiometricPasswordDialog>(std::move(enable)));
    co_await showing;
}

QCoro::Task<> SettingsScreen::_verifyAndEnableBiometrics(QPointer<BiometricPasswordDialog> dialog)
{
    if (!dialog || !isShown())
        co_return;
    QPointer<SettingsScreen> self(this);
    QPointer<Navigator> nav = navigator();
    const std::shared_ptr<BiometricService> biometrics = m_biometrics;
    CryptoService crypto = m_crypto;
    // The password is read before the verifying flag is raised, and the dialog ignores further
    // presses until the flag is lowered.
    const QString password = dialog->password();
    dialog->setVerifying(true);

    QString failure;
    try {
        // An empty password fails before the settings store is opened.
        if (password.isEmpty())
            throw AppError(AppLocalizations::of()->errorEmptyPassword());
        auto opening = SettingsStore::getInstance();
        SettingsStore *settings = co_await opening;
        const std::optional<QString> storedSalt = settings->getString(key(SettingsKeys::masterSalt));
        const std::optional<QString> storedHash = settings->getString(key(SettingsKeys::masterHash));
        if (!storedSalt || !storedHash)
            throw AppError(AppLocalizations::of()->missingLocalSetupData());
        const std::optional<QByteArray> salt = decodeStored(storedSalt);
        const std::optional<QByteArray> expected = decodeStored(storedHash);
        // Values that are present but not valid Base64 fail with the same message as missing ones.
        if (!salt || !expected)
            throw AppError(AppLocalizations::of()->missingLocalSetupData());

        // The password is checked by deriving a key with the stored salt and hashing that key; the
        // keyring is touched only when this digest equals the stored one.
        auto deriving = crypto.deriveKeyFromPassword(password, *salt);
        const VaultKey derived = co_await deriving;
        auto hashing = crypto.hashKeyForVerification(derived);
        const QByteArray digest = co_await hashing;
        if (!areHashesEqual(digest, *expected))
            throw AppError(AppLocalizations::of()->errorIncorrectMasterPassword());

        // The keyring receives the password only after it has matched.
        auto enabling = biometrics->enableBiometrics(password);
        co_await enabling;
    } catch (...) {
        failure = errorText(std::current_exception());
    }

    // Each effect checks its own target, since the screen, the dialog and the navigator may each
    // have gone during the waits.
    if (failure.isEmpty()) {
        if (stillShown(self))
            self->setBiometricEnabled(true);
        if (Dialog::stillShown(dialog))
            dialog->done(true);
        if (nav)
            nav->messageBar()->show(AppLocalizations::of()->biometricsEnabledMessage(), MessageBar::Success);
    } else if (nav) {
        // On failure the dialog stays open with the text as typed.
        nav->messageBar()->show(AppLocalizations::of()->errorGeneric(failure), MessageBar::Error);
    }
    // Cleared after both outcomes, as long as the dialog object still exists.
    if (dialog)
        dialog->setVerifying(false);
}

// --- export -----------------------------------------------------------------

QCoro::Task<> SettingsScreen::_startExportProcess()
{
    QPointer<SettingsScreen> self(this);
    // A new export does not start while one is running.
    if (!stillShown(self) || m_exporting)
        co_return;
    const std::shared_ptr<BiometricService> biometrics = m_biometrics;
    auto authenticating = biometrics->authenticate(AppLocalizations::of()->exportVaultConfirm());
    bool confirmed = co_await authenticating;
    if (!stillShown(self))
        co_return;
    // When the system cannot confirm the user, the master password is asked instead; a wrong or
    // dismissed prompt ends with an error bar.
    if (!confirmed) {
        auto prompting = _promptForMasterPassword();
        confirmed = co_await prompting;
        if (!stillShown(self))
            co_return;
        if (!confirmed) {
            messageBar()->show(AppLocalizations::of()->dialogIncorrectMasterPassword(), MessageBar::Error);
            co_return;
        }
    }

    auto warning = navigator()->showDialog(std::make_unique<ExportWarningDialog>());
    const QVariant understood = co_await warning;
    // Only an explicit true from the warning continues; cancel gives false and a dismissal gives
    // an invalid variant.
    if (!stillShown(self) || understood.toBool() != true)
        co_return;

    setExporting(true);
    // The exporter and the key are copied, so building the CSV does not read screen members across
    // the wait.
    ExportService exporter = m_export;
    const VaultKey vaultKey = m_vaultKey;
    bool saved = false;
    QString failure;
    try {
        auto building = exporter.createCsvExport(vaultKey);
        QString csv = co_await building;
        if (!stillShown(self))
            co_return; // locked meanwhile: the text goes with this frame
        auto saving = CsvFileSaver::saveDialog(std::move(csv));
        saved = co_await saving;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!stillShown(self))
        co_return;
    // A save that returns false without an error shows no bar at all.
    if (!failure.isEmpty())
        messageBar()->show(AppLocalizations::of()->exportErrorMessage(failure), MessageBar::Error);
    else if (saved)
        messageBar()->show(AppLocalizations::of()->exportSuccessMessage(), MessageBar::Success);
    // Reached on every outcome while the screen is still shown, which re-enables the export row.
    setExporting(false);
}

QCoro::Task<bool> SettingsScreen::_promptForMasterPassword()
{
    QPointer<SettingsScreen> self(this);
    if (!stillShown(self))
        co_return false;
    ExportPasswordDialog::CheckAction check = [self](QString password) -> QCoro::Task<bool> {
        // The check holds the screen weakly. Once the screen is gone, every password is refused
        // without being derived.
        return self ? self->_isMasterPassword(std::move(password)) : refused();
    };
    auto asking = navigator()->showDialog(std::make_unique<ExportPasswordDialog>(std::move(check)));
    const QVariant answer = co_await asking;
    // Only a real boolean true counts. A dismissal gives an invalid variant, and a variant holding
    // the text "true" has another type, so both give false.
    co_return answer.toBool() == true && answer.typeId() == QMetaType::Bool;
}

QCoro::Task<bool> SettingsScreen::_isMasterPassword(QString password)
{
    // This never throws; every failure along the way answers false.
    try {
        auto opening = SettingsStore::getInstance();
        SettingsStore *settings = co_await opening;
        const std::optional<QString> storedSalt = settings->getString(key(SettingsKeys::masterSalt));
        const std::optional<QString> storedHash = settings->getString(key(SettingsKeys::masterHash));
        const std::optional<QByteArray> salt = decodeStored(storedSalt);
        // A missing or non-Base64 salt, or a missing hash, refuses without deriving a key.
        if (!salt || !storedHash)
            co_return false;
        CryptoService crypto;
        auto deriving = crypto.deriveKeyFromPassword(std::move(password), *salt);
        const VaultKey derived = co_await deriving;
        auto hashing = crypto.hashKeyForVerification(derived);
        const QByteArray digest = co_await hashing;
        // Compared as digests, in constant time, rather than as texts.
        const std::optional<QByteArray> expected = decodeStored(storedHash);
        // A stored hash that is not valid Base64 also refuses.
        co_return expected && areHashesEqual(digest, *expected);
    } catch (...) {
        co_return false;
    }
}
