/*
 * Implements the export password dialog: confirm clears the field, hands the typed text to the
 * check action and closes with the check's boolean result.
 */
#include "settings/export_password_dialog.h"

#include <QPointer>

ExportPasswordDialog::ExportPasswordDialog(CheckAction check, QObject *parent)
    : Dialog(parent)
    , m_check(std::move(check))
{
}

void ExportPasswordDialog::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

QCoro::Task<> ExportPasswordDialog::_confirm()
{
    // Repeated presses during a check, or presses after closing, are ignored.
    if (m_checking || !isShown())
        co_return;
    QPointer<ExportPasswordDialog> self(this);
    m_checking = true;
    emit isCheckingChanged();
    // The derivation has the text now: the field lets go of it.
    const QString typed = std::exchange(m_password, QString());
    emit passwordChanged();
    auto checking = m_check(typed);
    const bool right = co_await checking;
    if (!stillShown(self))
        co_return; // dismissed meanwhile: already answered nothing
    m_checking = false;
    emit isCheckingChanged();
    // A wrong password also closes the dialog, answering false.
    done(right);
}
