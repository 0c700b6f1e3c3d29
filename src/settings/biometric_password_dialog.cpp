/*
 * Holds the typed password and the verifying flag. enable hands the dialog itself to the callback
 * given at construction. Both enable and cancel do nothing while verification runs, and enable
 * also does nothing once the dialog is no longer shown.
 */
#include "settings/biometric_password_dialog.h"

BiometricPasswordDialog::BiometricPasswordDialog(EnableAction enable, QObject *parent)
    : Dialog(parent)
    , m_enable(std::move(enable))
{
}

void BiometricPasswordDialog::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

void BiometricPasswordDialog::setVerifying(bool verifying)
{
    if (verifying == m_verifying)
        return;
    m_verifying = verifying;
    emit isVerifyingChanged();
}

void BiometricPasswordDialog::enable()
{
    if (m_verifying || !isShown())
        return;
    m_enable(this);
}

void BiometricPasswordDialog::cancel()
{
    if (!m_verifying)
        done();
}
