#include "vault/home_page.h"

#include "app/auto_lock_service.h"
#include "app/message_bar.h"
#include "app/navigator.h"
#include "app/welcome_screen.h"
#include "common/app_error.h"
#include "common/diagnostics.h"
#include "common/error_text.h"
#include "crypto/crypto_service.h"
#include "crypto/stack_wipe.h"
#include "l10n/app_localizations.h"
#include "settings/settings_screen.h"
#include "storage/data_wipe_service.h"
#include "storage/database_helper.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"
#include "sync/api_exception.h"
#include "sync/sync_error_text.h"
#include "sync/synchronization.h"
#include "vault/add_options_sheet.h"
#include "vault/new_category_dialog.h"
#include "vault/password_details_dialog.h"
#include "vault/password_form_dialog.h"
#include "vault/password_list_model.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <QCoroTimer>
#include <chrono>

namespace {

// A diagnostic line, not a message: it stays as developers know it.
const QString autoSyncErrorPrefix = QStringLiteral("Error en sincronización automática: ");
constexpr int remoteWipeNoticeMs = 3000;

// The save action of a dialog whose screen has gone: it fails, so the
// dialog reports instead of pretending to have saved.
QCoro::Task<> screenClosed()
{
    throw AppError(KnownFailure::ScreenClosed, QStringLiteral("la pantalla ya no está abierta"));
    co_return;
}

// Loads and synchronization reloads may overlap. Each decryption spreads
// its rows over the global pool and blocks until they are done, so the
// blocking part runs on a pool of its own: were it on the global pool, two
// overlapping loads could take every thread there and wait forever for
// work queued behind them.
QThreadPool &decryptionPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool(QCoreApplication::instance());
        created->setMaxThreadCount(4);
        // Idle threads end as the global pool's do.
        created->setExpiryTimeout(QThreadPool::globalInstance()->expiryTimeout());
        return created;
    }();
    return *pool;
}

// Rows per decryption job while a load lists them: small enough that the
// first job starts early, large enough that jobs cost little to hand out.
constexpr qsizetype decryptionBatchSize = 512;

// The decryption jobs of one load, started from the database thread as
// each batch is read.
class DecryptionJobs
{
public:
    // Made on the UI thread (which owns the pool).
    explicit DecryptionJobs(QThreadPool *pool) : m_pool(pool) {}

    void start(QList<StoredPassword> &&rows, const VaultKey &key)
    {
        QFuture<DecryptedRows> job = QtConcurrent::run(m_pool, &VaultEntries::decryptRows, std::move(rows), key);
        QMutexLocker locker(&m_lock);
        m_jobs.append(job);
    }
    // Each job's rows, in the order the jobs were started (waiting for the
    // ones still running; a job not yet begun runs on this thread).
    QList<DecryptedRows> takeResults()
    {
        QMutexLocker locker(&m_lock);
        QList<DecryptedRows> results;
        results.reserve(m_jobs.size());
        for (QFuture<DecryptedRows> &job : m_jobs)
            results.append(job.takeResult());
        m_jobs.clear();
        return results;
    }

private:
    QThreadPool *const m_pool;
    QMutex m_lock;
    QList<QFuture<DecryptedRows>> m_jobs;
};

QVariantList chipsOf(const QList<CategoryRecord> &categories)
{
    QVariantList chips;
    chips.reserve(categories.size());
    for (const CategoryRecord &category : categories)
        chips.append(QVariantMap{{QStringLiteral("id"), category.value(QStringLiteral("id"))},
                                 {QStringLiteral("name"), category.value(QStringLiteral("name"))}});
    return chips;
}

} // namespace

MyHomePage::MyHomePage(VaultKey vaultKey, QObject *parent)
    : Screen(parent)
    , m_vaultKey(std::move(vaultKey))
    , m_entries(std::make_shared<const QList<VaultEntry>>())
    , m_model(new PasswordListModel(this))
{
    // The count line, the empty text and the update banner are composed
    // here: they follow the catalogue's language.
    connect(AppLocalizations::of(), &AppLocalizations::languageChanged, this, &MyHomePage::entriesChanged);
    connect(AppLocalizations::of(), &AppLocalizations::languageChanged, this, &MyHomePage::updateInfoChanged);
}

MyHomePage::~MyHomePage() = default;

void MyHomePage::onShown()
{
    // After the first frame: the view is up before the work starts, and
    // whoever pushed this screen has finished doing so.
    QTimer::singleShot(0, this, [this] {
        if (!isShown())
            return;
        _loadInitialData();
        _checkForUpdate();
    });
}

bool MyHomePage::canSync() const
{
    return hasApiToken() && !m_syncing;
}

void MyHomePage::synchronize()
{
    if (!hasApiToken()) {
        if (MessageBar *bar = messageBar())
            bar->show(AppLocalizations::of()->syncNeedsTokenTooltip());
        return;
    }
    _runSynchronization(false);
}

void MyHomePage::setSyncing(bool syncing)
{
    if (syncing == m_syncing)
        return;
    m_syncing = syncing;
    emit isSyncingChanged();
    emit canSyncChanged();
}

QString MyHomePage::updateText() const
{
    if (!m_updateInfo)
        return QString();
    return AppLocalizations::of()->updateAvailableMessage(m_updateInfo->version);
}

void MyHomePage::openUpdate()
{
    if (m_updateInfo && m_updateInfo->downloadUrl)
        m_updateService.launchUpdateUrl(*m_updateInfo->downloadUrl);
}

void MyHomePage::dismissUpdate()
{
    if (!m_updateInfo)
        return;
    m_updateInfo.reset();
    emit updateInfoChanged();
}

void MyHomePage::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    _filterPasswords();
}

QVariant MyHomePage::selectedCategory() const
{
    return m_selectedCategory ? QVariant(*m_selectedCategory) : QVariant();
}

void MyHomePage::selectCategory(const QVariant &categoryId)
{
    std::optional<qint64> chosen;
    if (categoryId.isValid() && !categoryId.isNull()) {
        bool ok = false;
        const qint64 id = categoryId.toLongLong(&ok);
        if (!ok)
            return;
        chosen = id;
    }
    if (chosen == m_selectedCategory)
        return;
    m_selectedCategory = chosen;
    emit selectedCategoryChanged();
    _filterPasswords();
}

QVariantList MyHomePage::categoryChips() const
{
    return chipsOf(m_categories);
}

QString MyHomePage::subtitle() const
{
    return AppLocalizations::of()->homePasswordsSubtitle(shownCount(), totalCount());
}

QString MyHomePage::emptyText() const
{
    if (!m_shown.isEmpty())
        return QString();
    AppLocalizations *texts = AppLocalizations::of();
    return !m_searchText.isEmpty() || m_selectedCategory ? texts->noResultsFound() : texts->noPasswordsSaved();
}

QList<PasswordRecord> MyHomePage::allEntries() const
{
    QList<PasswordRecord> records;
    records.reserve(m_entries->size());
    for (const VaultEntry &entry : *m_entries)
        records.append(entry.record());
    return records;
}

QList<PasswordRecord> MyHomePage::shownEntries() const
{
    QList<PasswordRecord> records;
    records.reserve(m_shown.size());
    for (int index : m_shown)
        records.append(m_entries->at(index).record());
    return records;
}

void MyHomePage::openDetails(int row)
{
    if (const VaultEntry *entry = m_model->entryAt(row))
        _showPasswordDetailsDialog(entry->record());
}

void MyHomePage::openSettings()
{
    if (!isShown())
        return;
    Screen *settings = navigator()->push(std::make_unique<SettingsScreen>(m_vaultKey));
    // Back from settings (not a lock, which removes this screen too).
    connect(settings, &QObject::destroyed, this, [this] {
        if (isShown())
            _loadInitialData();
    });
}

QCoro::Task<DecryptedVault> MyHomePage::readDecryptedVault(VaultKey key)
{
    // Each batch of rows is decrypted on the pool as soon as the database
    // thread has read it, while it reads the next: the listing and the
    // decryption overlap. Every job is started once the listing completes.
    auto jobs = std::make_shared<DecryptionJobs>(&decryptionPool());
    {
        auto listing = DatabaseHelper::instance().listPasswordsInBatches(
            decryptionBatchSize, [jobs, key](QList<StoredPassword> &&rows) { jobs->start(std::move(rows), key); });
        co_await listing;
    }
    QList<CategoryRecord> categories;
    {
        auto listing = DatabaseHelper::instance().getAllCategories();
        categories = co_await listing;
    }
    // The batches in the order read, then the categories, the sorting and
    // the search index, off this thread. The list is moved in whole, so its
    // records stay unshared.
    auto finishing = QtConcurrent::run(&decryptionPool(),
        [jobs, categories = std::move(categories), key]() mutable {
            const StackWipe::OnReturn wipeStack;
            return VaultEntries::finishVault(jobs->takeResults(), std::move(categories), key);
        });
    DecryptedVault vault = co_await finishing;
    if (vault.error)
        std::rethrow_exception(vault.error);
    co_return vault;
}

void MyHomePage::showLists(DecryptedVault vault)
{
    std::shared_ptr<const QList<VaultEntry>> previous =
        std::exchange(m_entries, std::make_shared<const QList<VaultEntry>>(std::move(vault.entries)));
    m_searchIndex = std::move(vault.searchIndex);
    const bool categoriesDiffer = chipsOf(vault.categories) != chipsOf(m_categories);
    m_categories = std::move(vault.categories);
    if (categoriesDiffer) // the chips are rebuilt only when they change
        emit categoriesChanged();
    _filterPasswords();
    // Freeing 10,000 records takes longer than a frame: not on this thread.
    QThreadPool::globalInstance()->start([previous = std::move(previous)]() mutable { previous.reset(); });
}

QCoro::Task<> MyHomePage::_loadInitialData()
{
    QPointer<MyHomePage> self(this);
    const VaultKey key = m_vaultKey;
    DecryptedVault vault;
    std::optional<QString> apiToken;
    std::optional<QString> deviceId;
    QString failure;
    try {
        auto reading = readDecryptedVault(key);
        vault = co_await reading;
        if (!stillShown(self))
            co_return;

        auto opening = SettingsStore::getInstance();
        SettingsStore *settings = co_await opening;
        if (!stillShown(self))
            co_return;
        const std::optional<QString> storedToken = settings->getString(QLatin1String(SettingsKeys::apiToken));
        deviceId = settings->getString(QLatin1String(SettingsKeys::deviceId));
        if (storedToken && !storedToken->isEmpty()) {
            CryptoService crypto;
            auto decryptingToken = crypto.decrypt(*storedToken, key);
            apiToken = co_await decryptingToken;
            if (!stillShown(self))
                co_return;
        }
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!stillShown(self))
        co_return;
    if (!failure.isEmpty()) {
        if (MessageBar *bar = messageBar())
            bar->show(AppLocalizations::of()->loadDataErrorMessage(failure), MessageBar::Error);
        if (m_loading) {
            m_loading = false;
            emit isLoadingChanged();
        }
        co_return;
    }

    // One update: lists, token, device identifier, loading flag; then the filter.
    const bool couldSync = canSync();
    m_apiToken = std::move(apiToken);
    m_deviceId = std::move(deviceId);
    const bool wasLoading = m_loading;
    m_loading = false;
    showLists(std::move(vault));
    if (wasLoading)
        emit isLoadingChanged();
    if (canSync() != couldSync)
        emit canSyncChanged();

    if (m_apiToken && !m_apiToken->isEmpty())
        _runSynchronization(true);
}

QCoro::Task<> MyHomePage::_runSynchronization(bool isAutomatic)
{
    QPointer<MyHomePage> self(this);
    if (!stillShown(self))
        co_return;
    if (!m_apiToken || m_apiToken->isEmpty() || !m_deviceId || m_deviceId->isEmpty()) {
        if (!isAutomatic)
            messageBar()->show(AppLocalizations::of()->syncMissingTokenMessage());
        co_return;
    }
    if (!isAutomatic)
        setSyncing(true);

    // The run goes on after the screen has gone (the merge and the new mark
    // are stored all the same), so it keeps its own copies.
    const VaultKey key = m_vaultKey;
    std::exception_ptr failure;
    try {
        auto running = synchronizeVault(m_api, *m_apiToken, *m_deviceId);
        co_await running;
        if (stillShown(self)) {
            auto reading = readDecryptedVault(key);
            DecryptedVault vault = co_await reading;
            if (stillShown(self)) {
                showLists(std::move(vault));
                if (!isAutomatic)
                    messageBar()->show(AppLocalizations::of()->syncCompletedMessage(), MessageBar::Success);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!stillShown(self))
        co_return; // late: no message, and no wipe either
    if (failure) {
        const QString text = syncErrorText(failure);
        if (text == ApiException::remoteWipeRequested) {
            auto wiping = _wipeAfterRevocation();
            co_await wiping;
            if (!stillShown(self))
                co_return;
        } else if (isAutomatic) {
            writeDiagnosticLine(autoSyncErrorPrefix + syncDiagnosticText(failure));
        } else {
            messageBar()->show(AppLocalizations::of()->syncErrorMessage(text), MessageBar::Error);
        }
    }
    if (!isAutomatic)
        setSyncing(false);
}

QCoro::Task<> MyHomePage::_wipeAfterRevocation()
{
    QPointer<MyHomePage> self(this);
    messageBar()->show(AppLocalizations::of()->remoteWipeMessage(), MessageBar::Warning, remoteWipeNoticeMs);
    auto waiting = QCoro::sleepFor(std::chrono::milliseconds(remoteWipeNoticeMs));
    co_await waiting;
    // The device goes even when the screen was closed meanwhile.
    std::exception_ptr failure;
    try {
        DataWipeService wipe;
        auto wiping = wipe.wipeAllData();
        co_await wiping;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        writeDiagnosticLine(QStringLiteral("Error al borrar los datos locales: ") + diagnosticErrorText(failure));
    if (!stillShown(self))
        co_return;
    // Through the one place that closes the vault: the idle lock ends too.
    // The bar above goes after a few seconds; the welcome screen keeps the
    // reason until the user has read it.
    AutoLockService::instance().closeVault(navigator(), std::make_unique<WelcomeScreen>(true));
}

QCoro::Task<> MyHomePage::_checkForUpdate()
{
    QPointer<MyHomePage> self(this);
    UpdateService service = m_updateService;
    auto checking = service.checkForUpdate();
    UpdateInfo info = co_await checking;
    if (!stillShown(self) || !info.available)
        co_return;
    m_updateInfo = std::move(info);
    emit updateInfoChanged();
}

void MyHomePage::_filterPasswords()
{
    m_shown = VaultEntries::filter(*m_entries, m_searchIndex, VaultEntries::lowerCased(m_searchText),
                                   m_selectedCategory);
    m_model->setRows(m_entries, m_shown);
    emit entriesChanged();
}

QCoro::Task<> MyHomePage::_showAddOptionsSheet()
{
    QPointer<MyHomePage> self(this);
    if (!stillShown(self))
        co_return;
    auto choosing = navigator()->showDialog(std::make_unique<AddOptionsSheet>());
    const QVariant choice = co_await choosing;
    if (!stillShown(self))
        co_return;
    if (choice.toString() == AddOptionsSheet::newPasswordChoice) {
        auto adding = _showAddPasswordDialog();
        co_await adding;
    } else if (choice.toString() == AddOptionsSheet::newCategoryChoice) {
        auto adding = _showAddCategoryDialog();
        co_await adding;
    }
}

QCoro::Task<> MyHomePage::_showAddCategoryDialog()
{
    QPointer<MyHomePage> self(this);
    if (!stillShown(self))
        co_return;
    NewCategoryDialog::SaveAction save = [self](QString name) {
        return self ? self->_addCategory(std::move(name)) : screenClosed();
    };
    auto showing = navigator()->showDialog(std::make_unique<NewCategoryDialog>(std::move(save)));
    co_await showing;
}

QCoro::Task<> MyHomePage::_addCategory(QString name)
{
    QPointer<MyHomePage> self(this);
    const VaultKey key = m_vaultKey;
    auto adding = DatabaseHelper::instance().addCategory(std::move(name), key);
    co_await adding;
    if (!stillShown(self))
        co_return;
    auto reloading = _loadInitialData();
    co_await reloading;
}

QCoro::Task<> MyHomePage::_showAddPasswordDialog()
{
    QPointer<MyHomePage> self(this);
    if (!stillShown(self))
        co_return;
    PasswordFormDialog::SaveAction save = [self](PasswordRecord record) {
        return self ? self->_addPassword(std::move(record)) : screenClosed();
    };
    auto editing = navigator()->showDialog(
        std::make_unique<PasswordFormDialog>(std::move(save), std::nullopt, m_categories));
    co_await editing;
}

QCoro::Task<> MyHomePage::_addPassword(PasswordRecord record)
{
    QPointer<MyHomePage> self(this);
    const VaultKey key = m_vaultKey;
    auto adding = DatabaseHelper::instance().addPassword(std::move(record), key);
    co_await adding;
    if (!stillShown(self))
        co_return;
    auto reloading = _loadInitialData();
    co_await reloading;
}

QCoro::Task<> MyHomePage::_showPasswordDetailsDialog(PasswordRecord entry)
{
    QPointer<MyHomePage> self(this);
    if (!stillShown(self))
        co_return;
    auto showing = navigator()->showDialog(std::make_unique<PasswordDetailsDialog>(entry));
    const QVariant answer = co_await showing;
    if (!stillShown(self))
        co_return;
    if (answer.toString() == PasswordDetailsDialog::editAnswer) {
        auto editing = _showEditPasswordDialog(std::move(entry));
        co_await editing;
    } else if (answer.toString() == PasswordDetailsDialog::deleteAnswer) {
        auto deleting = _deletePassword(entry.value(QStringLiteral("id")).toLongLong());
        co_await deleting;
    }
}

QCoro::Task<> MyHomePage::_showEditPasswordDialog(PasswordRecord entry)
{
    QPointer<MyHomePage> self(this);
    if (!stillShown(self))
        co_return;
    const qint64 id = entry.value(QStringLiteral("id")).toLongLong();
    PasswordFormDialog::SaveAction save = [self, id](PasswordRecord record) {
        return self ? self->_updatePassword(id, std::move(record)) : screenClosed();
    };
    auto editing = navigator()->showDialog(
        std::make_unique<PasswordFormDialog>(std::move(save), std::move(entry), m_categories));
    co_await editing;
}

QCoro::Task<> MyHomePage::_updatePassword(qint64 id, PasswordRecord record)
{
    QPointer<MyHomePage> self(this);
    const VaultKey key = m_vaultKey;
    auto updating = DatabaseHelper::instance().updatePassword(id, std::move(record), key);
    co_await updating;
    if (!stillShown(self))
        co_return;
    auto reloading = _loadInitialData();
    co_await reloading;
}

QCoro::Task<> MyHomePage::_deletePassword(qint64 id)
{
    QPointer<MyHomePage> self(this);
    QString failure;
    try {
        auto deleting = DatabaseHelper::instance().deletePassword(id);
        co_await deleting;
    } catch (...) {
        failure = diagnosticErrorText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        writeDiagnosticLine(QStringLiteral("Error al eliminar la contraseña: ") + failure);
        co_return;
    }
    if (!stillShown(self))
        co_return;
    auto reloading = _loadInitialData();
    co_await reloading;
}
