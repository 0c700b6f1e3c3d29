/*
 * Drives the unlock screen. A typed master password, or after a fingerprint match the password
 * stored for biometric unlock, is checked against the stored salt and hash, and a match opens the
 * home page. Each coroutine keeps a QPointer to the screen and checks stillShown after every wait,
 * because the screen may be gone by then. Each also keeps its own copies of the services it uses.
 * A counter of running attempts drives isLoading.
 */
#include "access/login_screen.h"

#include "access/biometric_service.h"
#include "app/auto_lock_service.h"
#include "app/message_bar.h"
#include "app/navigator.h"
#include "common/app_error.h"
#include "crypto/secret_text.h"
#include "l10n/app_localizations.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "vault/home_page.h"

namespace {

QString describe(const std::exception &error)
{
    // An AppError supplies its own display text; any other exception shows its what() text after a
    // fixed prefix.
    if (const auto *appError = dynamic_cast<const AppError *>(&error))
        return appError->displayText();
    return QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
}

QByteArray decodeStored(const QString &text, const char *key)
{
    // Decoding stops at the first invalid character instead of skipping it, so a damaged setting
    // raises an error rather than producing a wrong salt or hash.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns anything outside Latin-1 into "?", which the decoder
    // rejects as well.
    if (!decoded)
        throw AppError(KnownFailure::StoredValueNotBase64,
                       QStringLiteral("The stored %1 is not valid Base64.").arg(QLatin1String(key)),
                       {QLatin1String(key)});
    return *decoded;
}

} // namespace

// Ends an attempt when its coroutine ends, however it ends, if the screen
// still exists.
struct LoginScreen::AttemptEnd
{
    QPointer<LoginScreen> screen;
    // As a destructor it also runs when the coroutine returns early or throws.
    ~AttemptEnd()
    {
        if (screen)
            screen->endAttempt();
    }
};

LoginScreen::LoginScreen(QObject *parent)
    : Screen(parent)
    , m_biometrics(std::make_shared<BiometricService>())
{
    // No lock is pending while the vault is closed.
    AutoLockService::instance().stopTimer();
}

LoginScreen::~LoginScreen()
{
    // The field's text shares this storage: wiping it here wipes that too.
    wipeText(m_password);
}

void LoginScreen::onShown()
{
    // The support query and the automatic fingerprint attempt run only on the first showing.
    if (m_biometricAttempted)
        return;
    m_biometricAttempted = true;
    _querySupport();
    _tryBiometricLogin(AppLocalizations::of()->biometricPrompt());
}

void LoginScreen::setPassword(const QString &password)
{
    // Setting the same text again emits nothing.
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

void LoginScreen::beginAttempt()
{
    // Only the first of overlapping attempts raises isLoading, and only the last to end lowers it.
    // Example: a fingerprint attempt and a typed one that overlap move the count 0, 1, 2, 1, 0 and
    // emit just two signals.
    if (m_attempts++ == 0)
        emit isLoadingChanged();
}

void LoginScreen::endAttempt()
{
    if (--m_attempts == 0)
        emit isLoadingChanged();
}

void LoginScreen::login()
{
    const AppLocalizations *texts = AppLocalizations::of();
    // {error} is a placeholder that the end of _login fills with the description of the failure.
    _login(texts->errorLoginConfigNotFound(), texts->errorIncorrectMasterPassword(),
           texts->errorLoginFailed(QStringLiteral("{error}")));
}

void LoginScreen::tryBiometricLogin()
{
    _tryBiometricLogin(AppLocalizations::of()->biometricPrompt());
}

bool LoginScreen::_areListsEqual(const QByteArray &a, const QByteArray &b)
{
    return CryptoService::digestsEqual(a, b);
}

QCoro::Task<> LoginScreen::_querySupport()
{
    QPointer<LoginScreen> self(this);
    // The shared pointer keeps the service alive while the query waits, even if the screen is
    // deleted meanwhile.
    const std::shared_ptr<BiometricService> biometrics = m_biometrics;
    auto querying = biometrics->isSupported();
    const bool supported = co_await querying;
    // Emits only when the answer differs from the current value.
    if (!stillShown(self) || supported == m_isBiometricSupported)
        co_return;
    m_isBiometricSupported = supported;
    emit isBiometricSupportedChanged();
}

QCoro::Task<> LoginScreen::_tryBiometricLogin(QString reason)
{
    QPointer<LoginScreen> self(this);
    const std::shared_ptr<BiometricService> biometrics = m_biometrics;

    auto checking = biometrics->isBiometricEnabled();
    const bool enabled = co_await checking;
    // When biometric unlock is disabled, this returns quietly and shows no prompt.
    if (!enabled || !stillShown(self))
        co_return;
    auto authenticating = biometrics->authenticate(reason);
    const bool authenticated = co_await authenticating;
    if (!authenticated || !stillShown(self))
        co_return;
    std::optional<QString> stored;
    try {
        auto reading = biometrics->getStoredMasterPassword();
        stored = co_await reading;
    } catch (const std::exception &) {
        // An unreadable keyring supplies no password, like an absent one.
    }
    // No stored password, or an empty one, leaves the field as it was and starts no login.
    if (!stillShown(self) || !stored || stored->isEmpty())
        co_return;
    setPassword(*stored);
    // The fingerprint only recovers the password; the vault is still opened by the same check as a
    // typed password.
    auto attempt = _login();
    co_await attempt;
}

QCoro::Task<> LoginScreen::_login(std::optional<QString> configNotFoundMsg,
                                  std::optional<QString> incorrectPasswordMsg,
                                  std::optional<QString> loginFailedMsg)
{
    // An empty field starts nothing, and the attempt counter stays untouched.
    if (m_password.isEmpty() || !isShown())
        co_return;
    QPointer<LoginScreen> self(this);
    beginAttempt();
    // Declared right after beginAttempt, so every later exit, whether an early return or an
    // exception, ends the attempt exactly once.
    const AttemptEnd attemptEnd{self};
    // The password and the crypto service are copied into the frame, so later edits to the field
    // or deletion of the screen do not change this attempt.
    const QString password = m_password;
    CryptoService crypto = m_crypto;

    std::optional<QString> failure;
    try {
        auto loading = SettingsStore::getInstance();
        SettingsStore *settings = co_await loading;
        if (!stillShown(self))
            co_return;
        const std::optional<QString> storedSalt =
            settings->getString(QString::fromLatin1(SettingsKeys::masterSalt));
        const std::optional<QString> storedHash =
            settings->getString(QString::fromLatin1(SettingsKeys::masterHash));
        // A missing salt or hash goes through the catch below like any other failure.
        if (!storedSalt || !storedHash)
            throw AppError(configNotFoundMsg.value_or(AppLocalizations::of()->configurationDataNotFound()));
        const QByteArray salt = decodeStored(*storedSalt, SettingsKeys::masterSalt);
        const QByteArray expectedDigest = decodeStored(*storedHash, SettingsKeys::masterHash);

        auto deriving = crypto.deriveKeyFromPassword(password, salt);
        const VaultKey vaultKey = co_await deriving;
        if (!stillShown(self))
            co_return;
        auto hashing = crypto.hashKeyForVerification(vaultKey);
        const QByteArray digest = co_await hashing;
        if (!stillShown(self))
            co_return;

        // On a match the auto-lock service is told the vault is open before the home page, given
        // the derived key, replaces this screen.
        if (_areListsEqual(digest, expectedDigest)) {
            AutoLockService::instance().vaultOpened();
            navigator()->replace(this, std::make_unique<MyHomePage>(vaultKey));
            co_return;
        }
        // A wrong password shows its own message and leaves failure empty, so the general failure
        // message below is not shown as well.
        messageBar()->show(
            incorrectPasswordMsg.value_or(AppLocalizations::of()->dialogIncorrectMasterPassword()));
    } catch (const std::exception &error) {
        failure = describe(error);
    }

    // Errors are reported only while the screen is still shown.
    if (!failure || !stillShown(self))
        co_return;
    if (loginFailedMsg)
        messageBar()->show(QString(*loginFailedMsg).replace(QStringLiteral("{error}"), *failure));
    else
        messageBar()->show(AppLocalizations::of()->loginFailedPlain(*failure));
}
