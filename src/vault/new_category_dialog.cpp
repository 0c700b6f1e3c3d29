/*
 * Keeps the typed name and a saving flag for the name dialog, each setter signalling only on a
 * real change. _save trims the name, raises the flag and awaits the save action. Afterwards it
 * either logs the failure and re-enables input, or closes the dialog with true.
 */
#include "vault/new_category_dialog.h"

#include "common/diagnostics.h"
#include "common/error_text.h"

#include <QPointer>

NewCategoryDialog::NewCategoryDialog(SaveAction save, QObject *parent)
    : Dialog(parent)
    , m_saveAction(std::move(save))
{
}

void NewCategoryDialog::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void NewCategoryDialog::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

QCoro::Task<> NewCategoryDialog::_save()
{
    // Also ignored once a finished save has closed the dialog.
    if (m_saving || !isShown())
        co_return;
    const QString name = m_name.trimmed();
    if (name.isEmpty())
        co_return;
    // The QPointer lets the checks after the await tell whether the dialog was destroyed while the
    // action ran.
    QPointer<NewCategoryDialog> self(this);
    setSaving(true);
    QString failure;
    try {
        auto saving = m_saveAction(name);
        co_await saving;
    } catch (...) {
        failure = diagnosticErrorText(std::current_exception());
    }
    // After a failure the dialog stays open with the name, so the user can try again.
    if (!failure.isEmpty()) {
        writeDiagnosticLine(QStringLiteral("Error al añadir la categoría: ") + failure);
        if (stillShown(self))
            setSaving(false);
        co_return;
    }
    if (!stillShown(self))
        co_return;
    setSaving(false);
    done(true);
}
