/*
 * Turns stored, encrypted password rows into VaultEntry values, then sorts and searches them.
 * decryptVault splits the rows into blocks of 256 and decrypts each block with decryptRows on the
 * global thread pool. finishVault then fails on the first block with an error, decrypts the
 * categories and stable-sorts entries and categories by lower-cased keys. It also builds the
 * search index that filter scans. Each row's decrypted texts, its other stored parts and the
 * lower-cased site and user name share one QString block, with row.ends marking where each part
 * stops. Plain bytes and temporary strings are wiped after being copied.
 */
#include "vault/vault_entries.h"

#include "otp/otp_notes.h"

#include "common/app_error.h"
#include "crypto/crypto_service.h"
#include "crypto/secret_text.h"
#include "crypto/stack_wipe.h"
#include "storage/vault_records.h"

#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <numeric>

#include <openssl/crypto.h>

namespace {

// Fields that must hold a text: a NULL there fails the whole load.
QString requiredText(const PasswordRecord &stored, const QString &field)
{
    const QVariant value = stored.value(field);
    if (value.isNull()) {
        // The error carries the field name and the entry id both in its message and as a separate
        // argument list.
        const QString entryId = stored.value(RecordFields::id).toString();
        throw AppError(KnownFailure::NullField,
                       QStringLiteral("el campo '%1' de la entrada %2 es NULL").arg(field, entryId), {field, entryId});
    }
    return value.toString();
}

// Code unit by code unit, as the list order is defined.
bool utf16Less(QStringView a, QStringView b)
{
    // Raw UTF-16 order, not locale order: "Zeta" sorts before "alpha" because 'Z' is 0x5A and 'a'
    // is 0x61. Keys are lower-cased first, so this mostly shows with non-ASCII text.
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
}

std::optional<qint64> categoryIdOf(const QVariant &value)
{
    // A NULL category and a value toLongLong cannot convert (such as "abc") both give no category.
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// Column name for each text index. decryptRow and record() index it by StoredPassword::Text, so
// the order has to follow that enum.
const QString *const textFields[StoredPassword::TextCount] = {
    &RecordFields::site, &RecordFields::username, &RecordFields::password, &RecordFields::notes, &RecordFields::url};

bool isAscii(const unsigned char *bytes, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (bytes[i] >= 0x80)
            return false;
    return true;
}

// Writes well-formed UTF-8 as UTF-16 at out (never more units than bytes);
// false on malformed input.
bool decodeInto(const FieldCipher::PlainBuffer &plain, char16_t *&out)
{
    // Pure ASCII widens byte by byte without the decoder: the bytes of "abc" become three units.
    if (isAscii(plain.constData(), plain.size())) {
        for (qsizetype i = 0; i < plain.size(); ++i)
            *out++ = char16_t(plain[i]);
        return true;
    }
    // As FieldCipher::decodeUtf8 reads it: a leading U+FEFF is text.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Decodes straight into the caller's block. On error, out is left where it was and the caller
    // discards the block.
    QChar *end = decoder.appendToBuffer(reinterpret_cast<QChar *>(out),
                                        QByteArrayView(plain.constData(), plain.size()));
    if (decoder.hasError())
        return false;
    out = reinterpret_cast<char16_t *>(end);
    return true;
}

// Writes the lower-cased text at out, if it fits before limit.
bool lowerInto(QStringView text, char16_t *&out, const char16_t *limit)
{
    const char16_t *in = text.utf16();
    // ASCII fast path: only A to Z change, by adding 32 ('A' 0x41 becomes 'a' 0x61), which matches
    // toLower on ASCII text.
    if (std::all_of(in, in + text.size(), [](char16_t c) { return c < 0x80; })) {
        if (limit - out < text.size())
            return false;
        for (qsizetype i = 0; i < text.size(); ++i)
            *out++ = in[i] >= u'A' && in[i] <= u'Z' ? char16_t(in[i] + 32) : in[i];
        return true;
    }
    // Other text goes through QString::toLower, whose result may differ in length from its input,
    // so the room check uses the lowered length. The temporary is wiped whether or not it fits.
    QString lowered = text.toString();
    lowered = std::move(lowered).toLower();
    const bool fits = limit - out >= lowered.size();
    if (fits)
        out = std::copy(lowered.utf16(), lowered.utf16() + lowered.size(), out);
    wipeText(lowered);
    return fits;
}

// The plain bytes of a row's fields, wiped when they go.
struct PlainFields
{
    // One buffer per text field, as CryptoService::openNow filled it; opened[t] tells whether
    // field t decrypted.
    FieldCipher::PlainBuffer bytes[StoredPassword::TextCount];
    bool opened[StoredPassword::TextCount] = {};
    ~PlainFields()
    {
        // Wiping in the destructor also covers the exit when a NULL field throws partway through
        // decryptRow's loop.
        for (FieldCipher::PlainBuffer &field : bytes)
            OPENSSL_cleanse(field.data(), size_t(field.size()));
    }
};

// The decrypted parts, one string each, joined into the row's block: for a
// row where a field did not decrypt (its text is the fallback) or is not
// well-formed UTF-8.
void joinParts(StoredPassword &row, const PlainFields &plain)
{
    // Slow path: each part is built as its own QString first, so the block can be allocated at its
    // exact length. Fields that did not open, or are not UTF-8, get the failure text; malformed
    // ones are also reported.
    QString parts[StoredPassword::PartCount];
    for (int t = 0; t < StoredPassword::TextCount; ++t) {
        QString &text = parts[t];
        if (!plain.opened[t]) {
            text = CryptoService::decryptFailureText();
        } else if (!FieldCipher::decodeUtf8(plain.bytes[t].constData(), plain.bytes[t].size(), text)) {
            CryptoService::reportMalformedPlainText();
            text = CryptoService::decryptFailureText();
        }
    }
    // The parts after the texts are read from the row's current block, so they must be copied out
    // before row.block is replaced at the end.
    for (int p = StoredPassword::TextCount; p < StoredPassword::StoredPartCount; ++p)
        parts[p] = row.part(p).toString();
    // The keys come from the decoded or fallback texts, so a site that failed to decrypt sorts and
    // searches by the failure text.
    parts[StoredPassword::SiteKey] = VaultEntries::lowerCased(parts[StoredPassword::Site]);
    parts[StoredPassword::UserKey] = VaultEntries::lowerCased(parts[StoredPassword::Username]);
    qsizetype length = 0;
    for (const QString &part : parts)
        length += part.size();
    QString block(length, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(block.data());
    char16_t *out = start;
    // ends[p] is the running end of part p: parts of lengths 3, 5 and 0 give ends 3, 8 and 8, and
    // part p spans ends[p-1] to ends[p].
    for (int p = 0; p < StoredPassword::PartCount; ++p) {
        out = std::copy(parts[p].utf16(), parts[p].utf16() + parts[p].size(), out);
        row.ends[p] = int(out - start);
        wipeText(parts[p]);
    }
    row.block = std::move(block);
}

// Decrypts the row's texts, in column order, into one new block that also
// holds the other parts and the lower-cased site and user name; the NULL
// check comes with each (a NULL url reads as "").
void decryptRow(StoredPassword &row, const VaultKey &key)
{
    PlainFields plain;
    bool allOpened = true;
    qsizetype room = 0;
    for (int t = 0; t < StoredPassword::TextCount; ++t) {
        // Only the url may be NULL. If this throws, fields already opened are wiped by the
        // PlainFields destructor.
        if (t != StoredPassword::Url && row.isNull(t))
            throw AppError(KnownFailure::NullField,
                           QStringLiteral("el campo '%1' de la entrada %2 es NULL").arg(*textFields[t], QString::number(row.id)),
                           {*textFields[t], QString::number(row.id)});
        plain.opened[t] = CryptoService::openNow(row.text(StoredPassword::Text(t)), key, plain.bytes[t]);
        allOpened = allOpened && plain.opened[t];
        room += plain.bytes[t].size();
    }
    // Lower-cased text takes no more UTF-16 units than its UTF-8 bytes.
    room += plain.bytes[StoredPassword::Site].size() + plain.bytes[StoredPassword::Username].size();
    for (int p = StoredPassword::TextCount; p < StoredPassword::StoredPartCount; ++p)
        room += row.part(p).size();
    // Clears the NULL bits of the text parts, the low TextCount bits; with five texts the mask is
    // 0x1F.
    row.nullParts &= ~((1u << StoredPassword::TextCount) - 1);

    // Fast path, taken only when every field opened: everything is written straight into one
    // buffer of size room. A malformed field or lowered text that does not fit wipes the buffer.
    // joinParts then rebuilds the row from the plain bytes, which are still held.
    if (allOpened) {
        QString block(room, Qt::Uninitialized);
        char16_t *const start = reinterpret_cast<char16_t *>(block.data());
        const char16_t *const limit = start + room;
        char16_t *out = start;
        int ends[StoredPassword::PartCount] = {};
        bool done = true;
        for (int t = 0; t < StoredPassword::TextCount && done; ++t) {
            done = decodeInto(plain.bytes[t], out);
            ends[t] = int(out - start);
        }
        // done is in the loop condition, so a decode failure skips the copy.
        for (int p = StoredPassword::TextCount; p < StoredPassword::StoredPartCount && done; ++p) {
            const QStringView part = row.part(p);
            out = std::copy(part.utf16(), part.utf16() + part.size(), out);
            ends[p] = int(out - start);
        }
        // Reads back a part already written into the block, using the ends recorded so far.
        const auto partOf = [&](int p) {
            const int from = p == 0 ? 0 : ends[p - 1];
            return QStringView(start + from, ends[p] - from);
        };
        // The lowered site is appended after all the stored parts, so partOf(Site) reads its
        // source from the same block while out moves past it.
        if (done && (done = lowerInto(partOf(StoredPassword::Site), out, limit)))
            ends[StoredPassword::SiteKey] = int(out - start);
        if (done && (done = lowerInto(partOf(StoredPassword::Username), out, limit)))
            ends[StoredPassword::UserKey] = int(out - start);
        if (done) {
            // Drops the unused room; ends already hold exact offsets.
            block.truncate(out - start);
            row.block = std::move(block);
            std::copy(std::begin(ends), std::end(ends), row.ends);
            return;
        }
        // Wipes the whole room, including any part written only partly before the failure.
        OPENSSL_cleanse(start, size_t(room) * sizeof(char16_t));
    }
    joinParts(row, plain);
}

} // namespace

PasswordRecord VaultEntry::record() const
{
    PasswordRecord record;
    record.insert(RecordFields::id, QVariant(qlonglong(row.id)));
    record.insert(RecordFields::uuid, row.value(StoredPassword::Uuid));
    // The raw stored category value, not the parsed optional, so a non-numeric value is passed on
    // unchanged.
    record.insert(RecordFields::categoryId, row.categoryId);
    for (int t = 0; t < StoredPassword::TextCount; ++t)
        record.insert(*textFields[t], row.text(StoredPassword::Text(t)).toString());
    record.insert(RecordFields::isDeleted, row.isDeleted);
    record.insert(RecordFields::createdAt, row.value(StoredPassword::CreatedAt));
    record.insert(RecordFields::updatedAt, row.value(StoredPassword::UpdatedAt));
    return record;
}

namespace VaultEntries {

QString lowerCased(const QString &text)
{
    // The sort keys, the search index and the ASCII path in lowerInto all rely on this one form.
    return text.toLower();
}

PasswordRecord decryptPasswordEntry(PasswordRecord record, const VaultKey &key)
{
    // One after the other, in this order; the NULL check comes with each.
    for (const QString *field : {&RecordFields::site, &RecordFields::username, &RecordFields::password, &RecordFields::notes})
        record.insert(*field, CryptoService::decryptNow(requiredText(record, *field), key));
    const QVariant url = record.value(RecordFields::url);
    // A NULL url is decrypted as an empty QString.
    record.insert(RecordFields::url, CryptoService::decryptNow(url.isNull() ? QString() : url.toString(), key));
    return record;
}

CategoryRecord decryptCategoryEntry(CategoryRecord record, const VaultKey &key)
{
    const QString name = record.value(RecordFields::name).toString();
    record.insert(RecordFields::name, CryptoService::decryptNow(name, key));
    return record;
}

DecryptedRows decryptRows(QList<StoredPassword> rows, const VaultKey &key)
{
    // Runs as a pool job of its own: what the decryption left below this
    // frame goes before the thread idles.
    const StackWipe::OnReturn wipeStack;
    DecryptedRows result;
    try {
        // Entries are sized up front and filled in place. Any exception, such as a NULL field,
        // clears the whole batch and keeps only the exception, so finishVault never sees a partial
        // batch.
        result.entries.resize(rows.size());
        VaultEntry *entries = result.entries.data();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            VaultEntry &entry = entries[i];
            entry.row = std::move(rows[i]);
            decryptRow(entry.row, key);
            entry.id = entry.row.id;
            // This parsed form is what filter compares; row.categoryId keeps the raw value.
            entry.categoryId = categoryIdOf(entry.row.categoryId);
            entry.hasOneTimeCode = OtpNotes::hasSecret(entry.row.text(StoredPassword::Notes));
        }
    } catch (...) {
        result.entries.clear();
        result.error = std::current_exception();
    }
    return result;
}

DecryptedVault finishVault(QList<DecryptedRows> parts, QList<CategoryRecord> categories, const VaultKey &key)
{
    DecryptedVault result;
    try {
        qsizetype count = 0;
        for (const DecryptedRows &part : std::as_const(parts)) {
            // The first failed batch, in read order, fails the whole load before any category is
            // decrypted.
            if (part.error) {
                result.error = part.error;
                return result;
            }
            count += part.entries.size();
        }

        // Each category is decrypted by a pool job, with its own stack wipe on that job's thread.
        QtConcurrent::blockingMap(categories, [&key](CategoryRecord &category) {
            const StackWipe::OnReturn wipeStack;
            category = decryptCategoryEntry(std::move(category), key);
        });

        // Sorted as positions over the parts in their order, then each entry
        // moved once: sorting the entries themselves moved every one of them
        // many times.
        QList<VaultEntry *> all;
        all.reserve(count);
        for (DecryptedRows &part : parts) {
            VaultEntry *entries = part.entries.data();
            for (qsizetype i = 0; i < part.entries.size(); ++i)
                all.append(entries + i);
        }
        // A stable sort keeps read order for equal keys: two entries whose site is "mail" stay in
        // the order their batches and rows were read.
        std::stable_sort(all.begin(), all.end(),
                         [](const VaultEntry *a, const VaultEntry *b) { return utf16Less(a->siteKey(), b->siteKey()); });
        result.entries.reserve(count);
        for (VaultEntry *entry : std::as_const(all))
            result.entries.append(std::move(*entry));
        // Drops the moved-from entries.
        parts.clear();

        QList<std::pair<QString, qsizetype>> categoryKeys;
        categoryKeys.reserve(categories.size());
        // Each key carries its category's original index, so each category is moved once, in
        // sorted order.
        for (qsizetype i = 0; i < categories.size(); ++i)
            categoryKeys.append({lowerCased(categories[i].value(RecordFields::name).toString()), i});
        std::stable_sort(categoryKeys.begin(), categoryKeys.end(),
                         [](const auto &a, const auto &b) { return utf16Less(a.first, b.first); });
        result.categories.reserve(categories.size());
        for (const auto &[sortKey, index] : std::as_const(categoryKeys))
            result.categories.append(std::move(categories[index]));
        // Built after sorting, so index.starts follows the positions in result.entries that filter
        // returns.
        result.searchIndex = buildSearchIndex(result.entries);
    } catch (...) {
        // Resetting drops anything built so far, so a set error always comes with empty lists.
        result = DecryptedVault{};
        result.error = std::current_exception();
    }
    return result;
}

DecryptedVault decryptVault(QList<StoredPassword> passwords, QList<CategoryRecord> categories,
                            const VaultKey &key)
{
    // Blocks of rows, each decrypted by one job: less bookkeeping per entry
    // than one job each.
    constexpr qsizetype blockSize = 256;
    QList<QList<StoredPassword>> blocks;
    // For example, 1000 rows make blocks of 256, 256, 256 and 232.
    for (qsizetype start = 0; start < passwords.size(); start += blockSize) {
        QList<StoredPassword> block;
        const qsizetype end = std::min(start + blockSize, passwords.size());
        block.reserve(end - start);
        for (qsizetype i = start; i < end; ++i)
            block.append(std::move(passwords[i]));
        blocks.append(std::move(block));
    }
    passwords.clear();
    QList<DecryptedRows> parts(blocks.size());
    DecryptedRows *results = parts.data(); // detached once, before the threads write
    QList<StoredPassword> *inputs = blocks.data();
    QList<qsizetype> indexes(blocks.size());
    std::iota(indexes.begin(), indexes.end(), qsizetype(0));
    // Job i writes only results[i] and reads only inputs[i], so no two jobs share an element.
    // parts stays in block order, whatever order the jobs finish in.
    QtConcurrent::blockingMap(indexes, [&](qsizetype i) { results[i] = decryptRows(std::move(inputs[i]), key); });
    blocks.clear();
    return finishVault(std::move(parts), std::move(categories), key);
}

SearchIndex buildSearchIndex(const QList<VaultEntry> &entries)
{
    SearchIndex index;
    qsizetype length = 0;
    for (const VaultEntry &entry : entries)
        length += entry.siteKey().size() + entry.userKey().size() + 2;
    index.text.reserve(length);
    index.starts.reserve(entries.size() + 1);
    for (const VaultEntry &entry : entries) {
        index.starts.append(index.text.size());
        index.text.append(entry.siteKey()).append(QChar(0)).append(entry.userKey()).append(QChar(0));
    }
    index.starts.append(index.text.size());
    return index;
}

QList<int> filter(const QList<VaultEntry> &entries, const SearchIndex &index, const QString &searchLower,
                  std::optional<qint64> category)
{
    QList<int> shown;
    const auto passesCategory = [&](qsizetype i) { return !category || entries.at(i).categoryId == category; };

    // With no search text, only the category test applies.
    if (searchLower.isEmpty()) {
        shown.reserve(entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (passesCategory(i))
                shown.append(int(i));
        return shown;
    }

    // A search holding U+0000 could match across an entry's ends. An index whose start count does
    // not fit entries cannot be mapped back to them.
    if (searchLower.contains(QChar(0)) || index.starts.size() != entries.size() + 1) {
        // Not what a search field produces; search entry by entry.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const VaultEntry &entry = entries.at(i);
            if (passesCategory(i) && (entry.siteKey().contains(searchLower) || entry.userKey().contains(searchLower)))
                shown.append(int(i));
        }
        return shown;
    }

    const QStringView text(index.text);
    qsizetype entry = 0;
    qsizetype from = 0;
    while (from < text.size()) {
        // After a match the scan jumps to the next entry's start, so each entry is added at most
        // once and in ascending order, even when both its site and user name match.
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
