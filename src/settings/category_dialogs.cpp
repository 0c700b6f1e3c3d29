/*
 * Implements the two category dialogs. The rename dialog adds one rule to the shared name checks.
 * The delete dialog runs its action as a coroutine, publishes the running state to the view, and
 * closes only after the delete succeeds.
 */
#include "settings/category_dialogs.h"

#include "common/diagnostics.h"
#include "common/error_text.h"
#include "l10n/app_localizations.h"

#include <QPointer>

RenameCategoryDialog::RenameCategoryDialog(QString currentName, SaveAction save, QObject *parent)
    : CategoryNameDialog(currentName, std::move(save), QStringLiteral("Error al renombrar la categoría: "), parent)
    , m_currentName(std::move(currentName))
{
}

bool RenameCategoryDialog::accepts(const QString &trimmedName) const
{
    // With current name "Casa", typing "Casa" is refused but "casa" passes, since the comparison
    // is exact.
    return CategoryNameDialog::accepts(trimmedName) && trimmedName != m_currentName;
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
    // A second press while a delete runs, or a press after the dialog has closed, starts nothing.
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
    // The failure is logged even when the dialog was dismissed meanwhile; only the state changes
    // below need the dialog alive.
    if (!failure.isEmpty())
        writeDiagnosticLine(QStringLiteral("Error al eliminar la categoría: ") + failure);
    if (!stillShown(self))
        co_return;
    m_deleting = false;
    emit deletingChanged();
    // After a failed delete the dialog stays open, so the user can press Delete again or cancel.
    if (failure.isEmpty())
        done(true);
}
