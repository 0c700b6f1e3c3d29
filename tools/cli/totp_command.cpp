/*
 * Implements the totp command. It unlocks the vault, finds the entry named by the first positional
 * argument and reads one-time-code parameters from its notes. It prints the current code, or in
 * JSON also the seconds left and the period.
 */
#include "cli_failure.h"
#include "command_line.h"
#include "commands.h"
#include "password_input.h"
#include "terminal_output.h"
#include "vault_access.h"
#include "vault_listing.h"

#include "l10n/app_localizations.h"
#include "otp/otp_code.h"
#include "otp/otp_notes.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace Commands {

QCoro::Task<void> totp(const CommandLine &line)
{
    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    auto unlocking = VaultAccess::unlock(input);
    const VaultKey key = co_await unlocking;
    auto loading = VaultListing::load(key);
    const VaultListing listing = co_await loading;
    const QString wanted = line.positional().first();
    const VaultEntry &entry = listing.find(wanted);

    const std::optional<OtpParameters> parameters =
        OtpNotes::parameters(entry.text(StoredPassword::Notes).toString());
    // One moment for the code and its countdown, so the two agree.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // An entry without parameters and parameters that yield an empty code both end in the same
    // error, naming the entry as the user typed it.
    const QString code = parameters ? OtpCode::totp(*parameters, now) : QString();
    if (code.isEmpty())
        throw CliFailure(ExitCode::failure, AppLocalizations::of()->cliEntryHasNoOneTimeCode(wanted));
    if (line.isSet(QStringLiteral("json"))) {
        // Dereferencing parameters is valid here: without them the code stayed empty and the
        // function threw above.
        TerminalOutput::printJson(QJsonDocument(QJsonObject{
            {QStringLiteral("code"), code},
            {QStringLiteral("seconds_left"), OtpCode::secondsLeft(now, parameters->period)},
            {QStringLiteral("period"), parameters->period},
        }));
    } else {
        TerminalOutput::printData(code);
    }
}

} // namespace Commands
