/*
 * Opens Qt Widgets' file dialogs as awaitable tasks. ask() either hands the request to a test
 * responder or builds a non-native QFileDialog. It attaches the dialog to the app's window and
 * completes a promise from the dialog's finished signal; the coroutine awaits that promise's
 * future. Each open dialog sits in a process-wide list of guarded pointers. cancelAll() rejects
 * what is in that list when the vault closes, openCount() counts it, and the finished handler
 * prunes it.
 */
#include "app/file_dialogs.h"

#include "app/auto_lock_service.h"
#include "common/app_error.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFuture>
#include <QGuiApplication>
#include <QPointer>
#include <QPromise>
#include <QStandardPaths>
#include <QWindow>
#include <QCoroFuture>
#include <memory>

namespace {

FileDialogs::Responder &responder()
{
    // Empty by default; an empty function tests false in ask(), so real dialogs are shown.
    static FileDialogs::Responder instance;
    return instance;
}

QList<QPointer<QFileDialog>> &openDialogs()
{
    // Guarded pointers: an entry whose dialog is already deleted reads as null and is skipped by
    // both cancelAll() and openCount().
    static QList<QPointer<QFileDialog>> dialogs;
    return dialogs;
}

QString startDirectory()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Documents only when the platform names one and it exists; otherwise the home directory.
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

// The window the dialog belongs to: the one with focus, else the first
// visible top-level window that is not a widget's.
QWindow *mainWindow()
{
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows)
        if (window->isVisible() && !window->inherits("QWidgetWindow"))
            return window;
    return nullptr;
}

void cancelOnVaultClose()
{
    // Connected once per process, on the first real dialog; qApp as the context ties the
    // connection to the application's lifetime.
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    // A dialog opened from the vault's screens must not outlive the vault.
    QObject::connect(&AutoLockService::instance(), &AutoLockService::vaultClosed, qApp,
                     [] { FileDialogs::cancelAll(); });
}

} // namespace

QCoro::Task<std::optional<QString>> FileDialogs::askSaveFilePath(QString title, QString suggestedName,
                                                                 QString nameFilter)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = std::move(title);
    request.suggestedName = std::move(suggestedName);
    request.nameFilter = std::move(nameFilter);
    return ask(std::move(request));
}

QCoro::Task<std::optional<QString>> FileDialogs::askOpenFilePath(QString title, QString nameFilter)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.title = std::move(title);
    request.nameFilter = std::move(nameFilter);
    return ask(std::move(request));
}

void FileDialogs::setResponderForTests(Responder answer)
{
    responder() = std::move(answer);
}

void FileDialogs::cancelAll()
{
    // Iterates a copy: reject() emits finished, whose handler removes that dialog from the live
    // list while the loop runs.
    const QList<QPointer<QFileDialog>> dialogs = openDialogs();
    for (const QPointer<QFileDialog> &dialog : dialogs)
        if (dialog)
            dialog->reject();
}

int FileDialogs::openCount()
{
    int count = 0;
    for (const QPointer<QFileDialog> &dialog : std::as_const(openDialogs()))
        count += dialog ? 1 : 0;
    return count;
}

QCoro::Task<std::optional<QString>> FileDialogs::ask(FileDialogRequest request)
{
    // A test responder answers synchronously, so the task completes without suspending.
    if (responder())
        co_return responder()(request);
    // QFileDialog is a widget and needs a QApplication, not just a QGuiApplication.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw AppError(QStringLiteral("The file dialog cannot be opened without a widget application."));
    cancelOnVaultClose();

    const bool saving = request.mode == FileDialogRequest::Mode::Save;
    auto *dialog = new QFileDialog(nullptr, request.title, startDirectory());
    // Qt's own dialog: a typed full path is accepted and every part has an
    // accessible name, whatever the desktop offers.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.nameFilter.isEmpty())
        dialog->setNameFilters({request.nameFilter, QFileDialog::tr("All files (*)")});
    if (saving && !request.suggestedName.isEmpty()) {
        dialog->selectFile(request.suggestedName);
        // E.g. a suggested name of vault.csv gives the suffix csv, so a name typed without an
        // extension is saved as name.csv.
        const QString suffix = QFileInfo(request.suggestedName).suffix();
        if (!suffix.isEmpty())
            dialog->setDefaultSuffix(suffix);
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    // Without winId() the dialog has no windowHandle() yet, and the transient parent could not be
    // set.
    dialog->winId(); // creates the native window so it can be attached
    if (QWindow *parent = mainWindow(); parent && dialog->windowHandle())
        dialog->windowHandle()->setTransientParent(parent);

    // Shared by the coroutine, through the future, and by the finished handler, which must keep it
    // alive until the dialog answers.
    auto answer = std::make_shared<QPromise<std::optional<QString>>>();
    answer->start();
    QFuture<std::optional<QString>> future = answer->future();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
        std::optional<QString> path;
        // Cancel, or acceptance with no selected file, completes with nothing.
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            path = dialog->selectedFiles().constFirst();
        openDialogs().removeAll(dialog);
        answer->addResult(path);
        answer->finish();
        // deleteLater, because the dialog is still inside its own finished emission.
        dialog->deleteLater();
    });
    openDialogs().append(dialog);
    // open() returns at once instead of running a nested loop; the coroutine suspends on the
    // future until finished fires.
    dialog->open();

    const std::optional<QString> path = co_await future;
    co_return path;
}
