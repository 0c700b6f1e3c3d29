#pragma once

#include "crypto/vault_key.h"
#include "storage/stored_password.h"
#include "storage/vault_records.h"

#include <QList>
#include <QString>
#include <exception>
#include <optional>

// One decrypted entry as the home list keeps it: the row with its texts
// decrypted into one block, plus what the list and the search read on every
// keystroke, worked out once per load (lower-cased copies of site and user
// name in the same block, the category as a number).
struct VaultEntry
{
    StoredPassword row;                // texts decrypted, with SiteKey and UserKey
    qint64 id = 0;
    std::optional<qint64> categoryId;  // none: no category (or not a number)
    bool hasOneTimeCode = false;       // the notes hold a one-time-code key line

    QStringView text(StoredPassword::Text text) const { return row.text(text); }
    // The decrypted site ("" when the row has none).
    QString site() const { return row.text(StoredPassword::Site).toString(); }
    QStringView siteKey() const { return row.part(StoredPassword::SiteKey); }  // site, lower-cased
    QStringView userKey() const { return row.part(StoredPassword::UserKey); }  // username, lower-cased

    // The decrypted record, keyed by column name, as the screens use it.
    PasswordRecord record() const;
};
Q_DECLARE_TYPEINFO(VaultEntry, Q_RELOCATABLE_TYPE);

// Every entry's lower-cased site and user name in one text, so that a search
// is one pass over it rather than two searches per entry. Each part ends in
// U+0000, which no typed search text holds, so no match spans two parts.
struct SearchIndex
{
    QString text;
    QList<qsizetype> starts; // where each entry's parts begin, then the end
};

// One batch of rows, decrypted in their order. `error` is set when the load
// must fail; the list is then empty.
struct DecryptedRows
{
    QList<VaultEntry> entries;
    std::exception_ptr error;
};

// The result of decrypting one load's rows. `error` is set when the load
// must fail; the lists are then empty.
struct DecryptedVault
{
    QList<VaultEntry> entries;          // sorted by lower-cased site
    QList<CategoryRecord> categories;   // sorted by lower-cased name
    SearchIndex searchIndex;            // over `entries`, in their order
    std::exception_ptr error;
};

namespace VaultEntries {

// Decrypted copies of stored rows. site, username, password and notes must
// be texts: a NULL there throws AppError. A NULL url reads as "". A value
// that does not decrypt reads as the decryption fallback text.
PasswordRecord decryptPasswordEntry(PasswordRecord stored, const VaultKey &key);
CategoryRecord decryptCategoryEntry(CategoryRecord stored, const VaultKey &key);

// Decrypts every row (entries first, then categories) on the global thread
// pool and sorts both lists. site, username, password and notes must be
// texts: a NULL there fails the load. Blocks: call it from a pool thread,
// never from the UI thread. Never throws; see DecryptedVault::error.
DecryptedVault decryptVault(QList<StoredPassword> passwords, QList<CategoryRecord> categories,
                            const VaultKey &key);

// The same in two steps, for a load that decrypts each batch of rows as soon
// as it was read: decryptRows on one batch (on the calling thread; never
// throws, see DecryptedRows::error), then finishVault on every batch in the
// order read (decrypts the categories, sorts, builds the search index).
DecryptedRows decryptRows(QList<StoredPassword> rows, const VaultKey &key);
DecryptedVault finishVault(QList<DecryptedRows> parts, QList<CategoryRecord> categories, const VaultKey &key);

SearchIndex buildSearchIndex(const QList<VaultEntry> &entries);

// Positions in `entries` that pass the category test (when `category` is
// set, the entry's category must equal it) and the search test (when
// `searchLower` is not empty, the lower-cased site or user name contains it).
// `index` is buildSearchIndex(entries).
QList<int> filter(const QList<VaultEntry> &entries, const SearchIndex &index, const QString &searchLower,
                  std::optional<qint64> category);

// The lower-case form both the sort keys and the search text use.
QString lowerCased(const QString &text);

} // namespace VaultEntries
