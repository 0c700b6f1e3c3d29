/*
 * Shows a filtered view of a shared list of decrypted vault entries to a QML list view. setRows
 * swaps in both the entries list and the list of positions shown. Row r then reads
 * entries[shown[r]] through entryAt, which data() uses for every role. The model only replaces the
 * shared entries list and never changes it.
 */
#include "vault/password_list_model.h"

#include "l10n/app_localizations.h"

#include <algorithm>

PasswordListModel::PasswordListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_entries(std::make_shared<const QList<VaultEntry>>())
{
}

void PasswordListModel::setRows(std::shared_ptr<const QList<VaultEntry>> entries, QList<int> shown)
{
    // Rows that stay are reported changed rather than the model reset, so
    // the view rebinds the rows it shows instead of building them again.
    const int oldCount = int(m_shown.size());
    const int newCount = int(shown.size());
    // Worked example: going from 10 shown rows to 4 removes rows 4 to 9, then reports rows 0 to 3
    // as changed. Going from 4 to 10 inserts rows 4 to 9 and reports rows 0 to 3 as changed. The
    // members are swapped between begin and end, so views read the new count only after the
    // notification.
    if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        m_entries = std::move(entries);
        m_shown = std::move(shown);
        endRemoveRows();
    } else if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        m_entries = std::move(entries);
        m_shown = std::move(shown);
        endInsertRows();
    } else {
        m_entries = std::move(entries);
        m_shown = std::move(shown);
    }
    const int kept = std::min(oldCount, newCount);
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
}

int PasswordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

const VaultEntry *PasswordListModel::entryAt(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return nullptr;
    return &m_entries->at(m_shown.at(row));
}

QVariant PasswordListModel::data(const QModelIndex &index, int role) const
{
    const VaultEntry *entry = entryAt(index.row());
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case SiteRole:
        // An empty site falls back to the localized no-site text; DisplayRole and SiteRole give
        // the same value.
        return entry->text(StoredPassword::Site).isEmpty() ? AppLocalizations::of()->passwordEntryNoSite() : entry->site();
    case NumberRole:
        return QStringLiteral("#%1").arg(index.row() + 1);
    case EntryIdRole:
        return entry->id;
    case HasOneTimeCodeRole:
        return entry->hasOneTimeCode;
    default:
        return {};
    }
}

QHash<int, QByteArray> PasswordListModel::roleNames() const
{
    return {{SiteRole, "site"}, {NumberRole, "number"}, {EntryIdRole, "entryId"}, {HasOneTimeCodeRole, "hasOneTimeCode"}};
}
