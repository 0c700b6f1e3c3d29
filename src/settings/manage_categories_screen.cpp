/*
 * Loads the categories from the database, then decrypts and sorts them on the thread pool, and
 * publishes them as rows for the view. Rename and delete open dialogs whose actions write to the
 * database and then reload the list. Each coroutine holds the screen through a QPointer and checks
 * it after every wait, so results that arrive after the screen has left are dropped. The vault key
 * is copied into each task and action, so the work does not depend on the screen staying alive.
 */
#include "settings/manage_categories_screen.h"

#include "app/message_bar.h"
#include "app/navigator.h"
#include "common/app_error.h"
#include "common/error_text.h"
#include "crypto/crypto_service.h"
#include "crypto/stack_wipe.h"
#include "l10n/app_localizations.h"
#include "settings/category_dialogs.h"
#include "storage/database_helper.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <algorithm>

namespace {

QCoro::Task<> screenClosed()
{
    // The co_return makes this a coroutine, so the error reaches whoever awaits the returned task
    // instead of being thrown at the call.
    throw AppError(KnownFailure::ScreenClosed, QStringLiteral("la pantalla ya no está abierta"));
    co_return;
}

// Decrypts the names one after the other and sorts by the lower-case
// names, UTF-16 code unit by code unit. Runs on the thread pool.
QList<CategoryRecord> decryptAndSort(QList<CategoryRecord> categories, const VaultKey &key)
{
    QList<CategoryRecord> decrypted;
    decrypted.reserve(categories.size());
    for (const CategoryRecord &stored : std::as_const(categories)) {
        const QVariant name = stored.value(RecordFields::name);
        // A single missing or unconvertible name fails the whole load; the category is not
        // skipped.
        if (name.isNull() || !name.canConvert<QString>())
            throw AppError(KnownFailure::CategoryWithoutName, QStringLiteral("a category has no name"));
        CategoryRecord copy = stored;
        copy.insert(RecordFields::name, CryptoService::decryptNow(name.toString(), key));
        decrypted.append(std::move(copy));
    }
    // Lower-casing puts "alpha" before "Zeta", which raw code units would reverse ('Z' is 0x5A,
    // 'a' is 0x61). stable_sort keeps names that are equal after lowering, such as "Bank" and
    // "bank", in their stored order.
    std::stable_sort(decrypted.begin(), decrypted.end(), [](const CategoryRecord &a, const CategoryRecord &b) {
        return a.value(RecordFields::name).toString().toLower() < b.value(RecordFields::name).toString().toLower();
    });
    return decrypted;
}

// Carries either the sorted list or the worker's exception back from the thread pool, because the
// worker catches everything itself.
struct Decrypted
{
    QList<CategoryRecord> categories;
    std::exception_ptr failure; // worded on the UI thread, in the screen's language
};

} // namespace

ManageCategoriesScreen::ManageCategoriesScreen(VaultKey vaultKey, QObject *parent)
    : Screen(parent)
    , m_vaultKey(std::move(vaultKey))
{
}

ManageCategoriesScreen::~ManageCategoriesScreen() = default;

void ManageCategoriesScreen::onShown()
{
    // Only the first display loads; later reloads come from a finished rename or delete.
    if (!m_firstDisplayPending)
        return;
    m_firstDisplayPending = false;
    _loadAndDecryptCategories();
}

QVariantList ManageCategoriesScreen::categoryRows() const
{
    QVariantList rows;
    rows.reserve(m_categories.size());
    // Each row holds only the id and the decrypted name, which the view reads as plain maps.
    for (const CategoryRecord &category : m_categories)
        rows.append(QVariantMap{{QStringLiteral("id"), category.value(RecordFields::id)},
                                {QStringLiteral("name"), category.value(RecordFields::name)}});
    return rows;
}

void ManageCategoriesScreen::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit isLoadingChanged();
}

void ManageCategoriesScreen::goBack()
{
    if (isShown())
        navigator()->pop(this);
}

void ManageCategoriesScreen::rename(int row)
{
    // A row index from a view that is out of date is dropped instead of reading past the list.
    if (row < 0 || row >= m_categories.size())
        return;
    const CategoryRecord &category = m_categories.at(row);
    _renameCategory(category.value(RecordFields::id).toLongLong(), category.value(RecordFields::name).toString());
}

void ManageCategoriesScreen::remove(int row)
{
    if (row < 0 || row >= m_categories.size())
        return;
    const CategoryRecord &category = m_categories.at(row);
    _deleteCategory(category.value(RecordFields::id).toLongLong(), category.value(RecordFields::name).toString());
}

QCoro::Task<> ManageCategoriesScreen::_loadAndDecryptCategories()
{
    QPointer<ManageCategoriesScreen> self(this);
    if (!stillShown(self))
        co_return;
    setLoading(true);
    // The worker captures its own copy of the key, because it may still run after the screen is
    // gone.
    const VaultKey key = m_vaultKey;
    Decrypted result;
    try {
        QList<CategoryRecord> stored;
        {
            // The listing task lives in its own block, so it is destroyed once its result has been
            // moved out.
            auto listing = DatabaseHelper::instance().getAllCategories();
            stored = co_await listing;
        }
        auto decrypting = QtConcurrent::run([stored = std::move(stored), key]() mutable {
            // The stack-wipe guard spans the whole decryption on the worker thread, including the
            // path where it throws.
            const StackWipe::OnReturn wipeStack;
            Decrypted outcome;
            try {
                outcome.categories = decryptAndSort(std::move(stored), key);
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            return outcome;
        });
        result = co_await decrypting;
    } catch (...) {
        result.failure = std::current_exception();
    }
    if (!stillShown(self))
        co_return;
    // On failure the previous list stays as it was, and only the loading flag is cleared.
    if (result.failure) {
        messageBar()->show(AppLocalizations::of()->errorLoadingCategories(errorText(result.failure)), MessageBar::Error);
        setLoading(false);
        co_return;
    }
    m_categories = std::move(result.categories);
    emit categoriesChanged();
    setLoading(false);
}

QCoro::Task<> ManageCategoriesScreen::_renameCategory(qint64 id, QString currentName)
{
    QPointer<ManageCategoriesScreen> self(this);
    if (!stillShown(self))
        co_return;
    const VaultKey key = m_vaultKey;
    // The action holds the screen weakly. Once the screen is gone it returns a failing task, so
    // the dialog gets an error instead of a write.
    RenameCategoryDialog::SaveAction save = [self, id, key](QString name) -> QCoro::Task<> {
        if (!self)
            return screenClosed();
        return self->_updateAndReload(id, std::move(name), key);
    };
    // Awaiting keeps this coroutine alive until the dialog closes; the list is reloaded by the
    // action, not here.
    auto showing = navigator()->showDialog(std::make_unique<RenameCategoryDialog>(std::move(currentName), std::move(save)));
    co_await showing;
}

QCoro::Task<> ManageCategoriesScreen::_updateAndReload(qint64 id, QString name, VaultKey key)
{
    QPointer<ManageCategoriesScreen> self(this);
    auto updating = DatabaseHelper::instance().updateCategory(id, std::move(name), key);
    co_await updating;
    // A database failure leaves this coroutine before the reload and propagates to the dialog. The
    // reload is started without waiting for it.
    if (stillShown(self))
        _loadAndDecryptCategories();
}

QCoro::Task<> ManageCategoriesScreen::_deleteCategory(qint64 id, QString name)
{
    QPointer<ManageCategoriesScreen> self(this);
    if (!stillShown(self))
        co_return;
    // The screen is held weakly, as for rename. When it is gone, the delete dialog logs the
    // resulting failure and stays open.
    DeleteCategoryDialog::DeleteAction remove = [self, id]() -> QCoro::Task<> {
        if (!self)
            return screenClosed();
        return self->_deleteAndReload(id);
    };
    auto showing = navigator()->showDialog(std::make_unique<DeleteCategoryDialog>(std::move(name), std::move(remove)));
    co_await showing;
}

QCoro::Task<> ManageCategoriesScreen::_deleteAndReload(qint64 id)
{
    QPointer<ManageCategoriesScreen> self(this);
    auto deleting = DatabaseHelper::instance().deleteCategory(id);
    co_await deleting;
    // After a delete the list is read from the database again; the row is not removed locally.
    if (stillShown(self))
        _loadAndDecryptCategories();
}
