#pragma once

#include "vault/vault_entries.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The shown entries as the list view reads them, so that the view builds
// only the rows in sight. Rows carry the site (with the untitled fallback)
// the row's number in the shown list and whether the entry has a one-time
// code; the secrets stay in C++.
class PasswordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the home screen")
public:
    enum Role { SiteRole = Qt::UserRole + 1, NumberRole, EntryIdRole, HasOneTimeCodeRole };

    explicit PasswordListModel(QObject *parent = nullptr);

    // Replaces the rows in one update: positions `shown` into `entries`.
    void setRows(std::shared_ptr<const QList<VaultEntry>> entries, QList<int> shown);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const VaultEntry *entryAt(int row) const;

private:
    std::shared_ptr<const QList<VaultEntry>> m_entries;
    QList<int> m_shown;
};
