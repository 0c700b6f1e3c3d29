/*
 * Loads the stored passwords and categories, decrypts them together on a worker thread and answers
 * the command-line lookups from the decrypted vault. load awaits the two database listings in
 * turn, runs decryptAll through QtConcurrent, and returns a listing only when decryption recorded
 * no error. The lookups read that one decrypted vault, and the destructor overwrites the entry
 * blocks and the search index text.
 */
#include "vault_listing.h"

#include "cli_failure.h"

#include "crypto/secret_text.h"
#include "crypto/stack_wipe.h"
#include "l10n/app_localizations.h"
#include "storage/database_helper.h"
#include "storage/vault_records.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

namespace {

DecryptedVault decryptAll(QList<StoredPassword> passwords, QList<CategoryRecord> categories, VaultKey key)
{
    // Declared before the call, so the guard is destroyed only after decryptVault has returned.
    const StackWipe::OnReturn wipeStack;
    return VaultEntries::decryptVault(std::move(passwords), std::move(categories), key);
}

} // namespace

QCoro::Task<VaultListing> VaultListing::load(VaultKey key)
{
    QList<StoredPassword> passwords;
    {
        auto listing = DatabaseHelper::instance().listPasswords();
        passwords = co_await listing;
    }
    QList<CategoryRecord> categories;
    {
        auto listing = DatabaseHelper::instance().getAllCategories();
        categories = co_await listing;
    }
    // The lists are moved into the worker call and the key is passed by value.
    auto decrypting = QtConcurrent::run(decryptAll, std::move(passwords), std::move(categories), key);
    VaultListing listing;
    listing.m_vault = co_await decrypting;
    // Decryption reports failure through the stored exception, and rethrowing it gives the
    // awaiting caller that exception instead of a partial listing.
    if (listing.m_vault.error)
        std::rethrow_exception(listing.m_vault.error);
    co_return listing;
}

VaultListing::~VaultListing()
{
    for (VaultEntry &entry : m_vault.entries)
        wipeText(entry.row.block);
    wipeText(m_vault.searchIndex.text);
}

QString VaultListing::categoryName(const std::optional<qint64> &categoryId) const
{
    if (!categoryId)
        return QString();
    for (const CategoryRecord &category : m_vault.categories) {
        // Linear scan in which the first category with a matching id wins.
        if (category.value(RecordFields::id).toLongLong() == *categoryId)
            return category.value(RecordFields::name).toString();
    }
    return QString();
}

std::optional<qint64> VaultListing::categoryNamed(const QString &name) const
{
    for (const CategoryRecord &category : m_vault.categories) {
        if (category.value(RecordFields::name).toString() == name)
            return category.value(RecordFields::id).toLongLong();
    }
    return std::nullopt;
}

QList<int> VaultListing::filtered(const QString &search, std::optional<qint64> category) const
{
    return VaultEntries::filter(m_vault.entries, m_vault.searchIndex, VaultEntries::lowerCased(search), category);
}

const VaultEntry &VaultListing::find(const QString &entry) const
{
    const QList<VaultEntry> &entries = m_vault.entries;
    for (const VaultEntry &candidate : entries) {
        // Uuids are compared exactly and are tried before any site matching.
        if (candidate.row.value(StoredPassword::Uuid).toString() == entry)
            return candidate;
    }
    const QString wanted = VaultEntries::lowerCased(entry);
    QList<int> equal;
    QList<int> containing;
    for (int i = 0; i < entries.size(); ++i) {
        const QStringView site = entries[i].siteKey();
        // With wanted "mail", a site "mail" is equal and "gmail.com" is containing. An empty text
        // matches only empty sites and never counts as containing.
        if (site == wanted)
            equal.append(i);
        else if (!wanted.isEmpty() && site.contains(wanted))
            containing.append(i);
    }
    // Equal matches take precedence, so one "mail" beats two sites that only contain it.
    const QList<int> &matches = equal.isEmpty() ? containing : equal;
    if (matches.size() == 1)
        return entries[matches.first()];
    const AppLocalizations *texts = AppLocalizations::of();
    if (matches.isEmpty())
        throw CliFailure(ExitCode::failure, texts->cliEntryNotFound(entry));
    QString message = texts->cliEntryAmbiguous(entry);
    // Each candidate line lists the uuid, the site and the username.
    for (int i : matches) {
        const VaultEntry &candidate = entries[i];
        message += QStringLiteral("\n  ") + candidate.row.value(StoredPassword::Uuid).toString() + QStringLiteral("  ")
            + candidate.site() + QStringLiteral("  ") + candidate.text(StoredPassword::Username).toString();
    }
    throw CliFailure(ExitCode::usage, message);
}
