/*
 * Implements ls and show. Both unlock the vault with the master password, from the terminal or
 * from standard input, and load the decrypted listing with the resulting key before reading any
 * entry. ls narrows the listing by search text and an optional category name. show prints one
 * entry, found by its first positional argument, either whole or as a single field; EntryOutput
 * shapes the output in both cases.
 */
#include "cli_failure.h"
#include "command_line.h"
#include "commands.h"
#include "entry_output.h"
#include "password_input.h"
#include "terminal_output.h"
#include "vault_access.h"
#include "vault_listing.h"

#include "crypto/secret_text.h"
#include "l10n/app_localizations.h"
#include "otp/otp_notes.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Commands {

QCoro::Task<void> list(const CommandLine &line)
{
    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    auto unlocking = VaultAccess::unlock(input);
    const VaultKey key = co_await unlocking;
    auto loading = VaultListing::load(key);
    const VaultListing listing = co_await loading;

    // Left empty, there is no category filter; a name that is given but not found is an error
    // rather than an empty list.
    std::optional<qint64> category;
    if (line.isSet(QStringLiteral("category"))) {
        const QString name = line.value(QStringLiteral("category"));
        category = listing.categoryNamed(name);
        if (!category)
            throw CliFailure(ExitCode::failure, AppLocalizations::of()->cliCategoryNotFound(name));
    }
    // filtered returns indexes into entries(), which is why both output loops look the entries up
    // with at().
    const QList<int> shown = listing.filtered(line.value(QStringLiteral("search")), category);
    if (line.isSet(QStringLiteral("json"))) {
        QJsonArray array;
        for (int i : shown)
            array.append(EntryOutput::summary(listing.entries().at(i), listing));
        TerminalOutput::printJson(QJsonDocument(array));
        co_return;
    }
    for (int i : shown)
        TerminalOutput::printData(EntryOutput::summaryLine(listing.entries().at(i), listing));
}

QCoro::Task<void> show(const CommandLine &line)
{
    // In the order of StoredPassword::Text.
    static const QStringList fields{QStringLiteral("site"), QStringLiteral("username"), QStringLiteral("password"),
                                    QStringLiteral("notes"), QStringLiteral("url")};
    const QString field = line.value(QStringLiteral("field"));
    // Checked before the password prompt, so a misspelled field fails at once with the usage code.
    if (line.isSet(QStringLiteral("field")) && !fields.contains(field))
        throw CliFailure(ExitCode::usage, QStringLiteral("--field: one of ") + fields.join(QStringLiteral(", ")));
    // --reveal only matters for the JSON details object, since the text form never prints the
    // password.
    if (line.isSet(QStringLiteral("reveal")) && !line.isSet(QStringLiteral("json")))
        throw CliFailure(ExitCode::usage, QStringLiteral("--reveal goes with --json"));

    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    auto unlocking = VaultAccess::unlock(input);
    const VaultKey key = co_await unlocking;
    auto loading = VaultListing::load(key);
    const VaultListing listing = co_await loading;
    const VaultEntry &entry = listing.find(line.positional().first());

    if (line.isSet(QStringLiteral("field"))) {
        // The list's order matches StoredPassword::Text, so index 2, "password", converts to that
        // enum value.
        const StoredPassword::Text part = StoredPassword::Text(fields.indexOf(field));
        QString value = part == StoredPassword::Notes
                            ? OtpNotes::split(entry.text(part).toString()).otherLines
                            : entry.text(part).toString();
        if (line.isSet(QStringLiteral("json")))
            TerminalOutput::printJson(QJsonDocument(QJsonObject{{field, value}}));
        else
            TerminalOutput::printData(value);
        wipeText(value);
        co_return;
    }
    if (line.isSet(QStringLiteral("json")))
        TerminalOutput::printJson(QJsonDocument(EntryOutput::details(entry, listing, line.isSet(QStringLiteral("reveal")))));
    else
        TerminalOutput::printData(EntryOutput::detailsText(entry, listing));
}

} // namespace Commands
