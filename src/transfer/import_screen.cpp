/*
 * Moves the import screen through Idle, Importing and Finished: _selectCsvFile asks the service
 * for a path, _importFile runs the import and keeps its result, and importAnotherFile clears it
 * and returns to Idle. Each coroutine copies the shared service pointer, so a running import keeps
 * the service alive even if the screen is destroyed. Each coroutine also holds a QPointer to the
 * screen and checks it after every await before touching members, while progress reports are
 * throttled before QML hears of them.
 */
#include "transfer/import_screen.h"

#include "app/navigator.h"
#include "common/diagnostics.h"
#include "common/error_text.h"
#include "l10n/app_localizations.h"
#include "storage/database_helper.h"

#include <QPointer>

namespace {

// The row counter is redrawn at most this often (and at the end).
constexpr qint64 progressIntervalMs = 50;

} // namespace

ImportScreen::ImportScreen(VaultKey vaultKey, CsvImportService::FilePicker picker, QObject *parent)
    : Screen(parent)
    , m_vaultKey(std::move(vaultKey))
    , m_service(std::make_shared<CsvImportService>(DatabaseHelper::instance(), std::move(picker)))
{
}

ImportScreen::~ImportScreen() = default;

QString ImportScreen::displayNameOf(const QString &path)
{
    // lastIndexOf gives -1 when there is no "/", so the whole path is kept: "a/b.csv" gives
    // "b.csv", "b.csv" stays "b.csv".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void ImportScreen::setState(ImportState state)
{
    m_state = state;
    emit importStateChanged();
}

void ImportScreen::importAnotherFile()
{
    if (m_state != ImportState::Finished)
        return;
    // Only allowed from Finished, so a running import's result can never be cleared under it.
    m_result.reset();
    m_displayName.clear();
    m_rowsDone = 0;
    m_rowsTotal = 0;
    emit progressChanged();
    setState(ImportState::Idle);
}

void ImportScreen::backToSettings()
{
    if (Navigator *nav = navigator())
        nav->pop(this);
}

void ImportScreen::onProgress(int done, int total)
{
    m_rowsDone = done;
    m_rowsTotal = total;
    // The timer is invalidated by _importFile, so the first report passes at once; the last report
    // (done == total) always passes, so the counter ends on its true value even inside the 50 ms
    // window.
    if (done == total || !m_sinceProgress.isValid() || m_sinceProgress.elapsed() >= progressIntervalMs) {
        m_sinceProgress.restart();
        emit progressChanged();
    }
}

QCoro::Task<> ImportScreen::_selectCsvFile()
{
    // m_picking blocks a second dialog while the first is still open.
    if (m_state != ImportState::Idle || m_picking)
        co_return;
    QPointer<ImportScreen> self(this);
    const std::shared_ptr<CsvImportService> service = m_service;
    m_picking = true;
    std::optional<QString> path;
    try {
        auto picking = service->pickCsvFile();
        path = co_await picking;
    } catch (...) {
        writeDiagnosticLine(QStringLiteral("Error al abrir el selector de archivos: ")
                            + errorText(std::current_exception()));
    }
    // The screen may have been destroyed during the dialog; members, including m_picking, are
    // touched only when it still exists.
    if (!stillShown(self))
        co_return;
    m_picking = false;
    if (!path || path->isEmpty())
        co_return;
    _importFile(*path);
}

QCoro::Task<> ImportScreen::_importFile(QString path)
{
    if (m_state != ImportState::Idle)
        co_return;
    QPointer<ImportScreen> self(this);
    // Kept here so that the import can finish after the screen has gone.
    const std::shared_ptr<CsvImportService> service = m_service;
    m_displayName = displayNameOf(path);
    m_result.reset();
    m_rowsDone = 0;
    m_rowsTotal = 0;
    m_sinceProgress.invalidate();
    emit progressChanged();
    setState(ImportState::Importing);

    // Captures the QPointer rather than this, so reports arriving after the screen is gone are
    // dropped.
    auto progress = [self](int done, int total) {
        if (self)
            self->onProgress(done, total);
    };
    auto importing = service->importPasswordsFromCsv(path, m_vaultKey, AppLocalizations::of(), progress);
    ImportResult result = co_await importing;
    // The import ran to its end regardless; its result is simply discarded when the screen has
    // gone.
    if (!stillShown(self))
        co_return;
    m_result = std::move(result);
    setState(ImportState::Finished);
}
