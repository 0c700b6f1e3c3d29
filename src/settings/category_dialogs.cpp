#include "settings/category_dialogs.h"

#include "common/diagnostics.h"
#include "common/error_text.h"
#include "l10n/app_localizations.h"

#include <QPointer>

RenameCategoryDialog::RenameCategoryDialog(QString currentName, SaveAction save, QObject *parent)
    : Dialog(parent)
    , m_currentName(std::move(currentName))
    , m_saveAction(std::move(save))
    , m_name(m_currentName)
{
}

void RenameCategoryDialog::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void RenameCategoryDialog::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

QCoro::Task<> RenameCategoryDialog::_save()
{
    if (m_saving || !isShown())
        co_return;
    const QString name = m_name.trimmed();
    if (name.isEmpty() || name == m_currentName)
        co_return;
    QPointer<RenameCategoryDialog> self(this);
    setSaving(true);
    QString failure;
    try {
        auto saving = m_saveAction(name);
        co_await saving;
    } catch (...) {
        failure = diagnosticErrorText(std::current_exception());
    }
    if (!failure.isEmpty())
        writeDiagnosticLine(QStringLiteral("Error al renombrar la categoría: ") + failure);
    if (!stillShown(self))
        co_return;
    setSaving(false);
    if (failure.isEmpty())
        done(true);
}

DeleteCategoryDialog::DeleteCategoryDialog(QString name, DeleteAction remove, QObject *parent)
    : Dialog(parent)
    , m_name(std::move(name))
    , m_deleteAction(std::move(remove))
{
}

QString DeleteCategoryDialog::text() const
{
    return AppLocalizations::of()->deleteCategoryDialogContent(m_name);
}

QCoro::Task<> DeleteCategoryDialog::_confirm()
{
    if (m_deleting || !isShown())
        co_return;
    QPointer<DeleteCategoryDialog> self(this);
    m_deleting = true;
    emit deletingChanged();
    QString failure;
    try {
        auto deleting = m_deleteAction();
        co_await deleting;
    } catch (...) {
        failure = diagnosticErrorText(std::current_exception());
    }
    if (!failure.isEmpty())
        writeDiagnosticLine(QStringLiteral("Error al eliminar la categoría: ") + failure);
    if (!stillShown(self))
        co_return;
    m_deleting = false;
    emit deletingChanged();
    if (failure.isEmpty())
        done(true);
}
