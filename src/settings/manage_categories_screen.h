#pragma once

#include "app/screen.h"
#include "crypto/vault_key.h"
#include "storage/vault_records.h"

#include <QList>
#include <QVariantList>
#include <QCoroTask>

// Lists the vault's live categories by their decrypted names, sorted
// case-insensitively, and renames or deletes them. Opened from the settings
// screen with the vault key; the home screen shows the changes when the
// user comes back from settings.
class ManageCategoriesScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings screen")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // One {id, name} per category, in order.
    Q_PROPERTY(QVariantList categories READ categoryRows NOTIFY categoriesChanged)
public:
    explicit ManageCategoriesScreen(VaultKey vaultKey, QObject *parent = nullptr);
    ~ManageCategoriesScreen() override;
    QUrl viewUrl() const override { return view("settings/ManageCategoriesScreenView.qml"); }
    void onShown() override;

    bool isLoading() const { return m_loading; }
    const QList<CategoryRecord> &categories() const { return m_categories; }
    QVariantList categoryRows() const;

    Q_INVOKABLE void goBack();
    Q_INVOKABLE void rename(int row);
    Q_INVOKABLE void remove(int row);

    // Never throws: a failure is shown on a red bar; the list stays.
    QCoro::Task<> _loadAndDecryptCategories();
    QCoro::Task<> _renameCategory(qint64 id, QString currentName);
    QCoro::Task<> _deleteCategory(qint64 id, QString name);

    // The dialogs' actions: they throw what the database throws.
    QCoro::Task<> _updateAndReload(qint64 id, QString name, VaultKey key);
    QCoro::Task<> _deleteAndReload(qint64 id);

signals:
    void isLoadingChanged();
    void categoriesChanged();

private:
    void setLoading(bool loading);

    const VaultKey m_vaultKey;
    QList<CategoryRecord> m_categories;
    bool m_loading = true;
    bool m_firstDisplayPending = true;
};
