/*
 * Holds the token text and the linking flag for the dialog's view. The connect and unlink actions
 * are callbacks from the settings screen, and the dialog only forwards to them. Each setter emits
 * its change signal only when the value actually changes.
 */
#include "settings/api_token_dialog.h"

ApiTokenDialog::ApiTokenDialog(QString initialToken, ConnectAction connect, bool connecting, UnlinkAction unlink,
                               QObject *parent)
    : Dialog(parent)
    , m_token(std::move(initialToken))
    , m_connect(std::move(connect))
    , m_unlink(std::move(unlink))
    , m_connecting(connecting)
{
}

void ApiTokenDialog::setToken(const QString &token)
{
    // Edits are dropped while linking runs, so the token handed to the connect action stays the
    // one shown.
    if (token == m_token || m_connecting)
        return;
    m_token = token;
    emit tokenChanged();
}

void ApiTokenDialog::setConnecting(bool connecting)
{
    if (connecting == m_connecting)
        return;
    m_connecting = connecting;
    emit isConnectingChanged();
}

void ApiTokenDialog::setShowsSecondMachineHint(bool shown)
{
    if (shown == m_secondMachineHint)
        return;
    m_secondMachineHint = shown;
    emit showsSecondMachineHintChanged();
}

void ApiTokenDialog::connectAndSave()
{
    // A dialog that is no longer shown forwards nothing, so a late press cannot start linking.
    if (m_connecting || !isShown())
        return;
    m_connect(m_token);
}

void ApiTokenDialog::cancel()
{
    if (!m_connecting)
        done();
}

void ApiTokenDialog::unlink()
{
    if (m_connecting || !m_unlink || !isShown())
        return;
    m_unlink();
}
