/*
 * Runs the name dialog's save. It trims the name, checks it against accepts(), then awaits the
 * save action with the saving flag raised. On success it closes with true; on failure it stays
 * open.
 */
#include "app/category_name_dialog.h"

#include "common/diagnostics.h"
#include "common/error_text.h"

#include <QPointer>

CategoryNameDialog::CategoryNameDialog(QString initialName, SaveAction save, QString failurePrefix, QObject *parent)
    : Dialog(parent)
    , m_saveAction(std::move(save))
    , m_failurePrefix(std::move(failurePrefix))
    , m_name(std::move(initialName))
{
}

void CategoryNameDialog::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void CategoryNameDialog::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

QCoro::Task<> CategoryNameDialog::_save()
{
    // Also ignored once a finished save has closed the dialog.
    if (m_saving || !isShown())
        co_return;
    const QString name = m_name.trimmed();
    if (!accepts(name))
        co_return;
    // The dialog may be closed or deleted while the save is awaited (a lock clears every dialog);
    // the guarded pointer lets the code after the await tell.
    QPointer<CategoryNameDialog> self(this);
    setSaving(true);
    QString failure;
    try {
        auto saving = m_saveAction(name);
        co_await saving;
    } catch (...) {
        // Any exception counts as a failure; its text goes to the diagnostic log only, never to
        // the view.
        failure = diagnosticErrorText(std::current_exception());
    }
    if (!failure.isEmpty())
        writeDiagnosticLine(m_failurePrefix + failure);
    // From here on the dialog is touched only while it is still shown.
    if (!stillShown(self))
        co_return;
    setSaving(false);
    if (failure.isEmpty())
        done(true);
}
