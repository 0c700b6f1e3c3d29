#pragma once

#include "app/dialog.h"

#include <QString>
#include <functional>

// Asks for the sync service's API token. The connect button hands the typed
// text, exactly as typed, to the settings screen's linking, which closes the
// dialog on success and leaves it open, with the text, on a failure. While
// linking runs the field is read-only, cancel is off and a busy indicator
// stands in for the connect button. A press outside closes it, as cancel.
// The text may also be a sync link (origin, token and certificate pin in
// one line). A vault that is linked can be unlinked from here.
class ApiTokenDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings screen")
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY tokenChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY isConnectingChanged)
    // The service refused this device because the account already holds
    // another vault: the dialog says how a second machine joins instead.
    Q_PROPERTY(bool showsSecondMachineHint READ showsSecondMachineHint NOTIFY showsSecondMachineHintChanged)
    Q_PROPERTY(bool canUnlink READ canUnlink CONSTANT)
public:
    using ConnectAction = std::function<void(const QString &token)>;
    using UnlinkAction = std::function<void()>;

    // unlink: empty when the vault is not linked (no unlink button).
    ApiTokenDialog(QString initialToken, ConnectAction connect, bool connecting, UnlinkAction unlink = {},
                   QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("settings/ApiTokenDialogView.qml"); }

    QString token() const { return m_token; }
    void setToken(const QString &token);
    bool isConnecting() const { return m_connecting; }
    // Follows the settings screen's flag.
    void setConnecting(bool connecting);
    bool showsSecondMachineHint() const { return m_secondMachineHint; }
    void setShowsSecondMachineHint(bool shown);

    // Both ignored while linking runs.
    Q_INVOKABLE void connectAndSave();
    Q_INVOKABLE void cancel();
    bool canUnlink() const { return bool(m_unlink); }
    // Ignored while linking runs or when there is nothing to unlink.
    Q_INVOKABLE void unlink();

signals:
    void tokenChanged();
    void isConnectingChanged();
    void showsSecondMachineHintChanged();

private:
    QString m_token;
    ConnectAction m_connect;
    UnlinkAction m_unlink;
    bool m_connecting;
    bool m_secondMachineHint = false;
};
