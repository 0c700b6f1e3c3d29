#include "vault/vault_entries.h"

#include "common/app_error.h"
#include "crypto/crypto_service.h"
#include "crypto/stack_wipe.h"
#include "storage/vault_records.h"

#include <QMutex>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <numeric>

namespace {

// Fields that must hold a text: a NULL there fails the whole load.
QString requiredText(const PasswordRecord &stored, const QString &field)
{
    const QVariant value = stored.value(field);
    if (value.isNull())
        throw AppError(QStringLiteral("el campo '%1' de la entrada %2 es NULL")
                           .arg(field, stored.value(RecordFields::id).toString()));
    return value.toString();
}

// Code unit by code unit, as the list order is defined.
bool utf16Less(const QString &a, const QString &b)
{
    const char16_t *ad = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *bd = reinterpret_cast<const char16_t *>(b.constData());
    return std::lexicographical_compare(ad, ad + a.size(), bd, bd + b.size());
}

std::optional<qint64> categoryIdOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

const QString *const textFields[StoredPassword::TextCount] = {
    &RecordFields::site, &RecordFields::username, &RecordFields::password, &RecordFields::notes, &RecordFields::url};

// Decrypts the row's texts in place, in column order; the NULL check comes
// with each (a NULL url reads as "").
void decryptRow(StoredPassword &row, const VaultKey &key)
{
    for (int t = 0; t < StoredPassword::TextCount; ++t) {
        if (t != StoredPassword::Url && row.isNull(StoredPassword::Text(t)))
            throw AppError(QStringLiteral("el campo '%1' de la entrada %2 es NULL")
                               .arg(*textFields[t], QString::number(row.id)));
        row.texts[t] = CryptoService::decryptNow(row.texts[t], key);
    }
    row.nullTexts = 0;
}

} // namespace

PasswordRecord VaultEntry::record() const
{
    PasswordRecord record;
    record.insert(RecordFields::id, QVariant(qlonglong(row.id)));
    record.insert(RecordFields::uuid, row.uuid);
    record.insert(RecordFields::categoryId, row.categoryId);
    for (int t = 0; t < StoredPassword::TextCount; ++t)
        record.insert(*textFields[t], row.texts[t]);
    record.insert(RecordFields::isDeleted, row.isDeleted);
    record.insert(RecordFields::createdAt, row.createdAt);
    record.insert(RecordFields::updatedAt, row.updatedAt);
    return record;
}

namespace VaultEntries {

QString lowerCased(const QString &text)
{
    return text.toLower();
}

PasswordRecord decryptPasswordEntry(PasswordRecord record, const VaultKey &key)
{
    // One after the other, in this order; the NULL check comes with each.
    for (const QString *field : {&RecordFields::site, &RecordFields::username, &RecordFields::password, &RecordFields::notes})
        record.insert(*field, CryptoService::decryptNow(requiredText(record, *field), key));
    const QVariant url = record.value(RecordFields::url);
    record.insert(RecordFields::url, CryptoService::decryptNow(url.isNull() ? QString() : url.toString(), key));
    return record;
}

CategoryRecord decryptCategoryEntry(CategoryRecord record, const VaultKey &key)
{
    const QString name = record.value(RecordFields::name).toString();
    record.insert(RecordFields::name, CryptoService::decryptNow(name, key));
    return record;
}

DecryptedVault decryptVault(QList<StoredPassword> passwords, QList<CategoryRecord> categories,
                            const VaultKey &key)
{
    DecryptedVault result;
    try {
        result.entries.resize(passwords.size());
        for (qsizetype i = 0; i < passwords.size(); ++i)
            result.entries[i].row = std::move(passwords[i]);
        passwords.clear();

        // Blocks of entries, decrypted in place: less bookkeeping per entry
        // than one job each.
        constexpr qsizetype blockSize = 256;
        QList<qsizetype> blockStarts;
        for (qsizetype start = 0; start < result.entries.size(); start += blockSize)
            blockStarts.append(start);
        VaultEntry *entries = result.entries.data(); // detached once, before the threads write
        const qsizetype count = result.entries.size();
        QMutex failureLock;
        std::exception_ptr failure;
        QtConcurrent::blockingMap(blockStarts, [&](qsizetype start) {
            const StackWipe::OnReturn wipeStack;
            const qsizetype end = std::min(start + blockSize, count);
            for (qsizetype i = start; i < end; ++i) {
                VaultEntry &entry = entries[i];
                try {
                    decryptRow(entry.row, key);
                    entry.id = entry.row.id;
                    entry.categoryId = categoryIdOf(entry.row.categoryId);
                    entry.site = entry.row.texts[StoredPassword::Site];
                    entry.siteKey = lowerCased(entry.site);
                    entry.userKey = lowerCased(entry.row.texts[StoredPassword::Username]);
                } catch (...) {
                    QMutexLocker locker(&failureLock);
                    if (!failure)
                        failure = std::current_exception();
                }
            }
        });
        if (failure) {
            result.entries.clear();
            result.error = failure;
            return result;
        }

        QtConcurrent::blockingMap(categories, [&key](CategoryRecord &category) {
            const StackWipe::OnReturn wipeStack;
            category = decryptCategoryEntry(std::move(category), key);
        });

        // Sorted as positions, then each entry moved once: sorting the
        // entries themselves moved every one of them many times.
        QList<qsizetype> order(count);
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(), [entries](qsizetype a, qsizetype b) {
            return utf16Less(entries[a].siteKey, entries[b].siteKey);
        });
        QList<VaultEntry> sorted;
        sorted.reserve(count);
        for (const qsizetype i : std::as_const(order))
            sorted.append(std::move(entries[i]));
        result.entries = std::move(sorted);

        QList<std::pair<QString, qsizetype>> categoryKeys;
        categoryKeys.reserve(categories.size());
        for (qsizetype i = 0; i < categories.size(); ++i)
            categoryKeys.append({lowerCased(categories[i].value(RecordFields::name).toString()), i});
        std::stable_sort(categoryKeys.begin(), categoryKeys.end(),
                         [](const auto &a, const auto &b) { return utf16Less(a.first, b.first); });
        result.categories.reserve(categories.size());
        for (const auto &[sortKey, index] : std::as_const(categoryKeys))
            result.categories.append(std::move(categories[index]));
        result.searchIndex = buildSearchIndex(result.entries);
    } catch (...) {
        result = DecryptedVault{};
        result.error = std::current_exception();
    }
    return result;
}

SearchIndex buildSearchIndex(const QList<VaultEntry> &entries)
{
    SearchIndex index;
    qsizetype length = 0;
    for (const VaultEntry &entry : entries)
        length += entry.siteKey.size() + entry.userKey.size() + 2;
    index.text.reserve(length);
    index.starts.reserve(entries.size() + 1);
    for (const VaultEntry &entry : entries) {
        index.starts.append(index.text.size());
        index.text.append(entry.siteKey).append(QChar(0)).append(entry.userKey).append(QChar(0));
    }
    index.starts.append(index.text.size());
    return index;
}

QList<int> filter(const QList<VaultEntry> &entries, const SearchIndex &index, const QString &searchLower,
                  std::optional<qint64> category)
{
    QList<int> shown;
    const auto passesCategory = [&](qsizetype i) { return !category || entries.at(i).categoryId == category; };

    if (searchLower.isEmpty()) {
        shown.reserve(entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (passesCategory(i))
                shown.append(int(i));
        return shown;
    }

    if (searchLower.contains(QChar(0)) || index.starts.size() != entries.size() + 1) {
        // Not what a search field produces; search entry by entry.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const VaultEntry &entry = entries.at(i);
            if (passesCategory(i) && (entry.siteKey.contains(searchLower) || entry.userKey.contains(searchLower)))
                shown.append(int(i));
        }
        return shown;
    }

    const QStringView text(index.text);
    qsizetype entry = 0;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype found = text.indexOf(searchLower, from);
        if (found < 0)
            break;
        // The entry whose parts hold the match: starts are ascending.
        entry = std::upper_bound(index.starts.cbegin() + entry, index.starts.cend(), found) - index.starts.cbegin() - 1;
        if (passesCategory(entry))
            shown.append(int(entry));
        from = index.starts.at(entry + 1);
    }
    return shown;
}

} // namespace VaultEntries
