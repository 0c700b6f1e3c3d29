/*
 * Builds the delete confirmation for one entry, keeping its site to fill in the localized question
 * text.
 */
#include "vault/delete_confirmation_dialog.h"

#include "l10n/app_localizations.h"

DeleteConfirmationDialog::DeleteConfirmationDialog(QString site, QObject *parent)
    : Dialog(parent)
    , m_site(std::move(site))
{
}

QString DeleteConfirmationDialog::text() const
{
    return AppLocalizations::of()->confirmDeletionText(m_site);
}
