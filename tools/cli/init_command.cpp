#include "cli_failure.h"
#include "command_line.h"
#include "commands.h"
#include "password_input.h"
#include "terminal_output.h"
#include "vault_access.h"

#include "access/new_vault_settings.h"
#include "common/error_text.h"
#include "crypto/crypto_service.h"
#include "crypto/secret_text.h"
#include "l10n/app_localizations.h"
#include "storage/database_helper.h"
#include "sync/device_info_service.h"

#include <QFileInfo>

namespace Commands {

// The setup screen's steps: salt, key, digest, device identifier, then the
// settings in the order that never leaves the setup flag without its salt.
QCoro::Task<void> init(const CommandLine &line)
{
    const AppLocalizations *texts = AppLocalizations::of();
    // A database without settings still holds rows under some other key:
    // a new salt would leave them unreadable.
    if (VaultAccess::vaultExists() || QFileInfo(DatabaseHelper::databasePath()).size() > 0)
        throw CliFailure(ExitCode::failure, texts->cliVaultExists());

    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    QString password = input.read(texts->cliMasterPasswordPrompt());
    QString repeated;
    try {
        repeated = input.read(texts->cliRepeatMasterPasswordPrompt());
    } catch (...) {
        wipeText(password);
        throw;
    }
    const bool same = repeated == password;
    wipeText(repeated);
    if (!same) {
        wipeText(password);
        throw CliFailure(ExitCode::failure, texts->passwordsDoNotMatchError());
    }

    std::exception_ptr failure;
    try {
        CryptoService crypto;
        DeviceInfoService deviceInfo;
        const QByteArray salt = CryptoService::generateSalt();
        auto deriving = crypto.deriveKeyFromPassword(password, salt);
        const VaultKey key = co_await deriving;
        wipeText(password);
        auto hashing = crypto.hashKeyForVerification(key);
        const QByteArray digest = co_await hashing;
        auto identifying = deviceInfo.getDeviceIdentifier();
        const QString deviceId = co_await identifying;
        auto storing = storeNewVaultSettings(salt, digest, deviceId);
        co_await storing;
    } catch (...) {
        failure = std::current_exception();
    }
    wipeText(password);
    if (failure)
        throw CliFailure(ExitCode::failure, texts->vaultCreationError(errorText(failure)));
    TerminalOutput::printMessage(texts->cliVaultCreated());
}

} // namespace Commands
