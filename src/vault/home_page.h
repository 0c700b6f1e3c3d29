#pragma once

#include "app/screen.h"
#include "crypto/vault_key.h"
#include "storage/vault_records.h"
#include "sync/api_service.h"
#include "sync/update_service.h"
#include "vault/password_list_model.h"
#include "vault/vault_entries.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QCoroTask>
#include <memory>
#include <optional>



// The unlocked vault: holds the vault key for its lifetime and hands it to
// what it opens. Lists every live entry decrypted, narrowed by the search
// text and the selected category; adds entries and categories, shows an
// entry's details, edits and deletes it, and reloads after each change.
class MyHomePage : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Navigator")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
    Q_PROPERTY(bool canSync READ canSync NOTIFY canSyncChanged)
    // A sync token is set (the device is linked); without one the sync
    // button says why it cannot run.
    Q_PROPERTY(bool hasApiToken READ hasApiToken NOTIFY canSyncChanged)
    // The update banner: shown while hasUpdate, with updateText.
    Q_PROPERTY(bool hasUpdate READ hasUpdate NOTIFY updateInfoChanged)
    Q_PROPERTY(QString updateText READ updateText NOTIFY updateInfoChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QVariant selectedCategory READ selectedCategory NOTIFY selectedCategoryChanged)
    // Chips after "All": one {id, name} per category, in order.
    Q_PROPERTY(QVariantList categoryChips READ categoryChips NOTIFY categoriesChanged)
    Q_PROPERTY(PasswordListModel *passwordModel READ passwordModel CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY entriesChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY entriesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY entriesChanged)
    // Empty while entries are shown; otherwise the text in their place.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY entriesChanged)
public:
    explicit MyHomePage(VaultKey vaultKey, QObject *parent = nullptr);
    ~MyHomePage() override;
    QUrl viewUrl() const override { return view("vault/HomePageView.qml"); }

    const VaultKey &vaultKey() const { return m_vaultKey; }

    bool isLoading() const { return m_loading; }
    bool isSyncing() const { return m_syncing; }
    bool canSync() const;
    bool hasApiToken() const { return m_apiToken && !m_apiToken->isEmpty(); }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QVariant selectedCategory() const;
    QVariantList categoryChips() const;
    PasswordListModel *passwordModel() const { return m_model; }
    int shownCount() const { return int(m_shown.size()); }
    int totalCount() const { return int(m_entries->size()); }
    QString subtitle() const;
    QString emptyText() const;
    bool hasUpdate() const { return m_updateInfo.has_value(); }
    QString updateText() const;
    const std::optional<UpdateInfo> &updateInfo() const { return m_updateInfo; }

    // Decrypted copies, for the dialogs this screen opens (and for tests).
    QList<PasswordRecord> allEntries() const;
    QList<PasswordRecord> shownEntries() const;
    const QList<CategoryRecord> &categories() const { return m_categories; }
    const std::optional<QString> &apiToken() const { return m_apiToken; }
    const std::optional<QString> &deviceId() const { return m_deviceId; }

    // Chip choice: null (invalid) for "All", else a category id. Choosing
    // the selected chip again changes nothing.
    Q_INVOKABLE void selectCategory(const QVariant &categoryId);
    Q_INVOKABLE void clearSearch() { setSearchText(QString()); }
    Q_INVOKABLE void openDetails(int row);
    Q_INVOKABLE void showAddOptions() { _showAddOptionsSheet(); }
    // The new-entry editor straight away (the keyboard shortcut).
    Q_INVOKABLE void newPassword() { _showAddPasswordDialog(); }
    // Opens the settings with the vault key; the list reloads when they close.
    Q_INVOKABLE void openSettings();
    // The sync button: a manual run.
    // A manual run; without a token it only says why none can run.
    Q_INVOKABLE void synchronize();
    // The banner's two buttons.
    Q_INVOKABLE void openUpdate();
    Q_INVOKABLE void dismissUpdate();

    static PasswordRecord _decryptPasswordEntry(PasswordRecord stored, const VaultKey &key)
    {
        return VaultEntries::decryptPasswordEntry(std::move(stored), key);
    }
    static CategoryRecord _decryptCategoryEntry(CategoryRecord stored, const VaultKey &key)
    {
        return VaultEntries::decryptCategoryEntry(std::move(stored), key);
    }

    // Never throws: a failure is reported on a red bar and changes nothing
    // but the loading flag. Loads may overlap; the last to finish decides.
    QCoro::Task<> _loadInitialData();
    void _filterPasswords();

    // Never throws. Automatic runs follow every complete load while a token
    // is stored and report failures only to the log; manual runs show the
    // busy cover and their outcome. A wipe order wipes the device and leaves
    // the welcome screen alone.
    QCoro::Task<> _runSynchronization(bool isAutomatic = false);
    // Never throws; fills the update information when a newer version exists.
    QCoro::Task<> _checkForUpdate();

    QCoro::Task<> _showAddOptionsSheet();
    QCoro::Task<> _showAddCategoryDialog();
    QCoro::Task<> _showAddPasswordDialog();
    QCoro::Task<> _showPasswordDetailsDialog(PasswordRecord entry);
    QCoro::Task<> _showEditPasswordDialog(PasswordRecord entry);
    // Save actions: they throw what the database throws.
    QCoro::Task<> _addCategory(QString name);
    QCoro::Task<> _addPassword(PasswordRecord record);
    QCoro::Task<> _updatePassword(qint64 id, PasswordRecord record);
    // A failure goes to the diagnostic log only; the list stays as it was.
    QCoro::Task<> _deletePassword(qint64 id);

    void onShown() override;

signals:
    void isLoadingChanged();
    void isSyncingChanged();
    void canSyncChanged();
    void updateInfoChanged();
    void searchTextChanged();
    void selectedCategoryChanged();
    void categoriesChanged();
    void entriesChanged();

private:
    // Every live row, decrypted and sorted off this thread. Throws.
    static QCoro::Task<DecryptedVault> readDecryptedVault(VaultKey key);
    // Replaces the lists in one update, then re-applies the filter.
    void showLists(DecryptedVault vault);
    void setSyncing(bool syncing);
    QCoro::Task<> _wipeAfterRevocation();

    const VaultKey m_vaultKey;
    bool m_loading = true;
    bool m_syncing = false;
    std::shared_ptr<const QList<VaultEntry>> m_entries;
    SearchIndex m_searchIndex; // over m_entries
    QList<int> m_shown;
    QList<CategoryRecord> m_categories;
    std::optional<qint64> m_selectedCategory;
    std::optional<QString> m_apiToken;
    std::optional<QString> m_deviceId;
    std::optional<UpdateInfo> m_updateInfo;
    ApiService m_api;
    UpdateService m_updateService;
    QString m_searchText;
    PasswordListModel *m_model;
};
