/*
 * Turns one vault entry into the forms the commands print: a JSON summary, a JSON detail object
 * built on that summary, a tab-separated line and a labelled text block. The listing is used only
 * to turn the entry's category identifier into a name. An empty name becomes JSON null in the
 * objects, an empty column in the line, and the localized no-category text in the block. Site,
 * user name, URL, password and notes are read through the entry's text accessor. The notes always
 * pass through OtpNotes::split, so only their other lines are shown.
 */
#include "entry_output.h"

#include "vault_listing.h"

#include "l10n/app_localizations.h"
#include "otp/otp_notes.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QStringList>

namespace {

QJsonValue categoryValue(const VaultEntry &entry, const VaultListing &listing)
{
    const QString name = listing.categoryName(entry.categoryId);
    // Any empty name, however categoryName arrives at it, is sent as JSON null rather than an
    // empty string.
    return name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name);
}

QString text(const VaultEntry &entry, StoredPassword::Text field)
{
    return entry.text(field).toString();
}

// The notes as the details dialog shows them: without the one-time-code
// key's line (the code is asked for with `totp`).
QString notesText(const VaultEntry &entry)
{
    return OtpNotes::split(text(entry, StoredPassword::Notes)).otherLines;
}

} // namespace

namespace EntryOutput {

QJsonObject summary(const VaultEntry &entry, const VaultListing &listing)
{
    return QJsonObject{
        {QStringLiteral("uuid"), entry.row.value(StoredPassword::Uuid).toString()},
        {QStringLiteral("site"), text(entry, StoredPassword::Site)},
        {QStringLiteral("username"), text(entry, StoredPassword::Username)},
        {QStringLiteral("url"), text(entry, StoredPassword::Url)},
        {QStringLiteral("category"), categoryValue(entry, listing)},
    };
}

QJsonObject details(const VaultEntry &entry, const VaultListing &listing, bool withPassword)
{
    QJsonObject object = summary(entry, listing);
    object.insert(QStringLiteral("notes"), notesText(entry));
    // Computed from the full notes, before the key's line is removed, so the flag can be true even
    // though the notes member above does not show the key.
    object.insert(QStringLiteral("has_one_time_code"), OtpNotes::hasSecret(entry.text(StoredPassword::Notes).toString()));
    object.insert(QStringLiteral("created_at"), entry.row.value(StoredPassword::CreatedAt).toString());
    object.insert(QStringLiteral("updated_at"), entry.row.value(StoredPassword::UpdatedAt).toString());
    // Without withPassword the member is absent, not empty, so scripts see no password key at all.
    if (withPassword)
        object.insert(QStringLiteral("password"), text(entry, StoredPassword::Password));
    return object;
}

QString summaryLine(const VaultEntry &entry, const VaultListing &listing)
{
    return QStringList{text(entry, StoredPassword::Site), text(entry, StoredPassword::Username),
                       text(entry, StoredPassword::Url), listing.categoryName(entry.categoryId)}
        .join(u'\t');
}

QString detailsText(const VaultEntry &entry, const VaultListing &listing)
{
    const AppLocalizations *texts = AppLocalizations::of();
    const QString category = listing.categoryName(entry.categoryId);
    const QList<QPair<QString, QString>> rows{
        {QStringLiteral("uuid"), entry.row.value(StoredPassword::Uuid).toString()},
        {texts->nameText(), text(entry, StoredPassword::Site)},
        {texts->userText(), text(entry, StoredPassword::Username)},
        {texts->urlText(), text(entry, StoredPassword::Url)},
        {texts->categotyText(), category.isEmpty() ? texts->noCategotyText() : category},
        {texts->notesText(), notesText(entry)},
        {texts->createdText(), entry.row.value(StoredPassword::CreatedAt).toString()},
        {texts->modifiedText(), entry.row.value(StoredPassword::UpdatedAt).toString()},
    };
    QStringList lines;
    for (const auto &[label, value] : rows)
        lines.append(label + QStringLiteral(": ") + value);
    return lines.join(u'\n');
}

} // namespace EntryOutput
