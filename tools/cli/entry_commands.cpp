/*
 * Implements add, edit and rm. Each checks its options before asking for the master password,
 * unlocks the vault and loads the listing, then makes one DatabaseHelper call. Entry texts
 * assembled for saving sit in a WipedRecord, which clears them when the coroutine ends, however it
 * ends. A database exception is caught inside the coroutine and thrown again after the try block
 * as a CliFailure carrying the localized save-error text. Successful add and edit calls print the
 * entry's uuid, as JSON with --json.
 */
#include "cli_failure.h"
#include "command_line.h"
#include "commands.h"
#include "password_input.h"
#include "terminal_output.h"
#include "vault_access.h"
#include "vault_listing.h"

#include "common/error_text.h"
#include "crypto/password_generator_service.h"
#include "crypto/secret_text.h"
#include "l10n/app_localizations.h"
#include "storage/database_helper.h"
#include "storage/vault_records.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// --generate LENGTH as a number in the generator's range.
std::optional<int> generatedLength(const CommandLine &line)
{
    // Without --generate there is nothing to check; "--generate abc" or a number outside the
    // generator's range is a usage error.
    if (!line.isSet(QStringLiteral("generate")))
        return std::nullopt;
    bool isNumber = false;
    const int length = line.value(QStringLiteral("generate")).toInt(&isNumber);
    if (!isNumber || length < PasswordGeneratorService::minimumLength
        || length > PasswordGeneratorService::maximumLength)
        throw CliFailure(ExitCode::usage, QStringLiteral("--generate: a length from %1 to %2")
                                              .arg(PasswordGeneratorService::minimumLength)
                                              .arg(PasswordGeneratorService::maximumLength));
    return length;
}

// The category named by --category: none for an empty name, else it must exist.
QVariant categoryFor(const CommandLine &line, const VaultListing &listing)
{
    // An unset option also reads as empty, so leaving out --category and passing "--category ''"
    // both give no category.
    const QString name = line.value(QStringLiteral("category"));
    if (name.isEmpty())
        return QVariant();
    const std::optional<qint64> id = listing.categoryNamed(name);
    // An unknown category name exits with the general failure code, not the usage code.
    if (!id)
        throw CliFailure(ExitCode::failure, AppLocalizations::of()->cliCategoryNotFound(name));
    return QVariant(qlonglong(*id));
}

QString uuidOf(const VaultEntry &entry)
{
    return entry.row.value(StoredPassword::Uuid).toString();
}

void printUuid(const CommandLine &line, const QString &uuid)
{
    if (line.isSet(QStringLiteral("json")))
        TerminalOutput::printJson(QJsonDocument(QJsonObject{{QStringLiteral("uuid"), uuid}}));
    else
        TerminalOutput::printData(uuid);
}

// Wipes the record's texts when the command ends, however it ends.
struct WipedRecord
{
    PasswordRecord record;
    ~WipedRecord()
    {
        // Each text is taken out of the record before it is wiped, so the record no longer holds
        // that field.
        for (const QString *field : {&RecordFields::site, &RecordFields::username, &RecordFields::password,
                                     &RecordFields::notes, &RecordFields::url}) {
            QString text = record.value(*field).toString();
            record.remove(*field);
            wipeText(text);
        }
    }
};

QString failureText(std::exception_ptr error)
{
    return AppLocalizations::of()->saveError(errorText(error));
}

} // namespace

namespace Commands {

QCoro::Task<void> add(const CommandLine &line)
{
    // Site and username are checked before unlocking, so a usage error never asks for the master
    // password.
    const AppLocalizations *texts = AppLocalizations::of();
    const QString site = line.value(QStringLiteral("site"));
    const QString username = line.value(QStringLiteral("username"));
    if (site.isEmpty() || username.isEmpty())
        throw CliFailure(ExitCode::usage, texts->mandatoryFieldMessage());
    // The length is validated up front for the same reason.
    const std::optional<int> length = generatedLength(line);

    // One input serves twice: first for the master password in unlock, then for the entry password
    // through read further down.
    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    auto unlocking = VaultAccess::unlock(input);
    const VaultKey key = co_await unlocking;
    auto loading = VaultListing::load(key);
    const VaultListing listing = co_await loading;

    WipedRecord entry;
    entry.record.insert(RecordFields::site, site);
    entry.record.insert(RecordFields::username, username);
    entry.record.insert(RecordFields::url, line.value(QStringLiteral("url")));
    entry.record.insert(RecordFields::notes, line.value(QStringLiteral("notes")));
    // Needs the loaded listing to turn the category name into its id, which is why the listing is
    // loaded before the record is built.
    entry.record.insert(RecordFields::categoryId, categoryFor(line, listing));
    // The entry password is read only when --generate is absent.
    entry.record.insert(RecordFields::password, length ? PasswordGeneratorService::generatePassword(*length, true)
                                                       : input.read(texts->cliEntryPasswordPrompt()));

    // The save error is kept as an exception_ptr and turned into a CliFailure after the try block,
    // so the caller only ever sees CliFailure from the save.
    std::exception_ptr failure;
    qint64 id = 0;
    try {
        auto adding = DatabaseHelper::instance().addPassword(entry.record, key);
        id = co_await adding;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        throw CliFailure(ExitCode::failure, failureText(failure));

    // The new row's uuid, read back the way every listing reads it.
    auto reloading = VaultListing::load(key);
    const VaultListing after = co_await reloading;
    for (const VaultEntry &stored : after.entries()) {
        if (stored.id == id) {
            printUuid(line, uuidOf(stored));
            break;
        }
    }
    TerminalOutput::printMessage(texts->cliEntrySaved());
}

QCoro::Task<void> edit(const CommandLine &line)
{
    const AppLocalizations *texts = AppLocalizations::of();
    const std::optional<int> length = generatedLength(line);
    const bool newPassword = line.isSet(QStringLiteral("new-password"));
    // These two options are rejected together before unlocking, so the password branch below never
    // has to pick between them.
    if (newPassword && length)
        throw CliFailure(ExitCode::usage, QStringLiteral("--new-password and --generate exclude each other"));
    static const QStringList textOptions{QStringLiteral("site"), QStringLiteral("username"), QStringLiteral("url"),
                                         QStringLiteral("notes")};
    // --category counts as a change even with an empty value, because an empty value clears the
    // category.
    bool anything = newPassword || length || line.isSet(QStringLiteral("category"));
    for (const QString &option : textOptions)
        anything = anything || line.isSet(option);
    if (!anything)
        throw CliFailure(ExitCode::usage, texts->cliNothingToChange());
    // Site and username may be left out, but setting them to an empty value is refused.
    for (const QString &required : {QStringLiteral("site"), QStringLiteral("username")}) {
        if (line.isSet(required) && line.value(required).isEmpty())
            throw CliFailure(ExitCode::usage, texts->mandatoryFieldMessage());
    }

    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    auto unlocking = VaultAccess::unlock(input);
    const VaultKey key = co_await unlocking;
    auto loading = VaultListing::load(key);
    const VaultListing listing = co_await loading;
    // parse ensured exactly one positional argument, so first() always has an entry here.
    const VaultEntry &current = listing.find(line.positional().first());

    // Starts from the stored record, so every field not named on the command line keeps its value.
    WipedRecord entry{current.record()};
    for (const QString &option : textOptions) {
        if (line.isSet(option))
            entry.record.insert(option, line.value(option));
    }
    if (line.isSet(QStringLiteral("category")))
        entry.record.insert(RecordFields::categoryId, categoryFor(line, listing));
    // A generated password takes the place of the old one without reading anything further from
    // input.
    if (length)
        entry.record.insert(RecordFields::password, PasswordGeneratorService::generatePassword(*length, true));
    else if (newPassword)
        entry.record.insert(RecordFields::password, input.read(texts->cliEntryPasswordPrompt()));

    std::exception_ptr failure;
    try {
        // The update targets the row id that find resolved, under the same key used to unlock.
        auto updating = DatabaseHelper::instance().updatePassword(current.id, entry.record, key);
        co_await updating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        throw CliFailure(ExitCode::failure, failureText(failure));
    // The uuid comes from the entry as loaded before the update.
    printUuid(line, uuidOf(current));
    TerminalOutput::printMessage(texts->cliEntrySaved());
}

QCoro::Task<void> remove(const CommandLine &line)
{
    // rm has no options of its own; the input is needed only for the master password.
    const PasswordInput input(line.isSet(QStringLiteral("password-stdin")));
    auto unlocking = VaultAccess::unlock(input);
    const VaultKey key = co_await unlocking;
    auto loading = VaultListing::load(key);
    const VaultListing listing = co_await loading;
    const VaultEntry &entry = listing.find(line.positional().first());

    std::exception_ptr failure;
    try {
        // The row is chosen by the id that find resolved from the uuid or site given on the
        // command line.
        auto deleting = DatabaseHelper::instance().deletePassword(entry.id);
        co_await deleting;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        throw CliFailure(ExitCode::failure, failureText(failure));
    // Only a message is printed on success; unlike add and edit, no uuid follows.
    TerminalOutput::printMessage(AppLocalizations::of()->cliEntryDeleted());
}

} // namespace Commands
