/*
 * Implements the generate command. It picks a length and a symbol choice from the options and asks
 * the password generator for a password. It rates that password with the shared strength check in
 * the current language, prints both, and wipes the password text.
 */
#include "cli_failure.h"
#include "command_line.h"
#include "commands.h"
#include "terminal_output.h"

#include "crypto/password_generator_service.h"
#include "crypto/password_utils.h"
#include "crypto/secret_text.h"
#include "l10n/app_localizations.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Commands {

// The password on standard output; its strength label on standard error
// (or both in the JSON object), rated as the editor's meter rates it.
void generate(const CommandLine &line)
{
    // Either option switches to the two-argument generator. With neither, the generator's own
    // defaults apply, so the 20 below matters only when --no-symbols is given alone.
    const bool custom = line.isSet(QStringLiteral("length")) || line.isSet(QStringLiteral("no-symbols"));
    int length = 20;
    if (line.isSet(QStringLiteral("length"))) {
        bool isNumber = false;
        length = line.value(QStringLiteral("length")).toInt(&isNumber);
        // A non-number such as "abc" makes toInt report false and is refused just like an
        // out-of-range number, with the usage exit code rather than a silent clamp.
        if (!isNumber || length < PasswordGeneratorService::minimumLength
            || length > PasswordGeneratorService::maximumLength)
            throw CliFailure(ExitCode::usage, QStringLiteral("--length: a number from %1 to %2")
                                                  .arg(PasswordGeneratorService::minimumLength)
                                                  .arg(PasswordGeneratorService::maximumLength));
    }
    QString password = custom
        ? PasswordGeneratorService::generatePassword(length, !line.isSet(QStringLiteral("no-symbols")))
        : PasswordGeneratorService::generatePassword();
    const AppLocalizations *texts = AppLocalizations::of();
    const PasswordAnalysis rating = PasswordUtils::checkPasswordStrength(
        password, texts->strengthVeryWeak(), texts->strengthWeak(), texts->strengthGood(), texts->strengthStrong());
    if (line.isSet(QStringLiteral("json"))) {
        TerminalOutput::printJson(QJsonDocument(QJsonObject{{QStringLiteral("password"), password},
                                                            {QStringLiteral("strength"), rating.strength},
                                                            {QStringLiteral("label"), rating.label}}));
    } else {
        TerminalOutput::printData(password);
        TerminalOutput::printMessage(rating.label);
    }
    wipeText(password);
}

} // namespace Commands
