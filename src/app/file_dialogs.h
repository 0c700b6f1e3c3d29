#pragma once

#include <QString>
#include <QCoroTask>
#include <functional>
#include <optional>

// The file open and save dialogs. They are Qt Widgets' own file dialog (not
// a platform one) so that they behave the same everywhere: a full path can be
// typed into the file name field, and every part is announced to screen
// readers. The program must run a QApplication; otherwise asking throws
// AppError. While a dialog is open the main window takes no input. Closing
// the vault closes an open dialog as cancelled.
struct FileDialogRequest
{
    enum class Mode { Save, Open };
    Mode mode = Mode::Open;
    QString title;
    QString suggestedName; // save only: the proposed file name
    QString nameFilter;    // e.g. "CSV (*.csv)"; empty for all files
};

class FileDialogs
{
public:
    // Completes with the chosen path, or nothing when the user cancelled.
    // An existing file is replaced only after the dialog's own question.
    static QCoro::Task<std::optional<QString>> askSaveFilePath(QString title, QString suggestedName,
                                                               QString nameFilter = QString());
    static QCoro::Task<std::optional<QString>> askOpenFilePath(QString title, QString nameFilter = QString());

    // Tests answer the dialogs without showing them: while a responder is
    // set, every request goes to it instead (nothing = cancelled). Pass an
    // empty function to show real dialogs again.
    using Responder = std::function<std::optional<QString>(const FileDialogRequest &)>;
    static void setResponderForTests(Responder responder);

    // Cancels every open dialog (the vault was closed).
    static void cancelAll();
    static int openCount();

private:
    static QCoro::Task<std::optional<QString>> ask(FileDialogRequest request);
};
