#include "cli_failure.h"
#include "command_line.h"
#include "commands.h"
#include "password_input.h"
#include "terminal_output.h"
#include "vault_access.h"

#include "common/error_text.h"
#include "crypto/crypto_service.h"
#include "crypto/secret_text.h"
#include "l10n/app_localizations.h"
#include "storage/data_wipe_service.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/api_exception.h"
#include "sync/api_service.h"
#include "sync/sync_error_text.h"
#include "sync/synchronization.h"

namespace Commands {

// One run, as the home screen's sync button makes it: the stored token
// (decrypted with the vault key), the device identifier, the stored server.
// A service that reports this device revoked gets the same wipe.
QCoro::Task<void> sync(const CommandLine &line)
{
    const AppLocalizations *texts = AppLocalizations::of();
    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    auto unlocking = VaultAccess::unlock(input);
    const VaultKey key = co_await unlocking;

    const SettingsStore &settings = VaultAccess::settings();
    const QString storedToken = settings.getString(QString::fromLatin1(SettingsKeys::apiToken)).value_or(QString());
    const QString deviceId = settings.getString(QString::fromLatin1(SettingsKeys::deviceId)).value_or(QString());
    QString token;
    if (!storedToken.isEmpty()) {
        CryptoService crypto;
        auto decrypting = crypto.decrypt(storedToken, key);
        token = co_await decrypting;
    }
    if (token.isEmpty() || token == CryptoService::decryptFailureText() || deviceId.isEmpty())
        throw CliFailure(ExitCode::failure, texts->syncMissingTokenMessage());

    std::exception_ptr failure;
    try {
        auto running = synchronizeVault(ApiService(), token, deviceId);
        co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    wipeText(token);
    if (!failure) {
        TerminalOutput::printMessage(texts->syncCompletedMessage());
        co_return;
    }
    const QString text = syncErrorText(failure);
    if (text != ApiException::remoteWipeRequested)
        throw CliFailure(ExitCode::failure, texts->syncErrorMessage(text));

    TerminalOutput::printMessage(texts->remoteWipeMessage());
    std::exception_ptr wipeFailure;
    try {
        DataWipeService wipe;
        auto wiping = wipe.wipeAllData();
        co_await wiping;
    } catch (...) {
        wipeFailure = std::current_exception();
    }
    if (wipeFailure)
        throw CliFailure(ExitCode::failure, texts->closeVaultErrorMessage(errorText(wipeFailure)));
    // The vault is gone from this computer: the run did not end as asked.
    throw CliFailure(ExitCode::failure, texts->deviceUnlinkedNotice());
}

} // namespace Commands
