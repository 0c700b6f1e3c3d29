#pragma once

#include "app/dialog.h"

#include <QString>
#include <QCoroTask>
#include <functional>

// Asks for the master password before an export when the system could not
// confirm the user. Confirm (or Enter) checks the typed text and closes the
// dialog with the result; Cancel closes it with false, a press outside
// without an answer.
class ExportPasswordDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings screen")
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
public:
    using CheckAction = std::function<QCoro::Task<bool>(QString)>;

    explicit ExportPasswordDialog(CheckAction check, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("settings/ExportPasswordDialogView.qml"); }

    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool isChecking() const { return m_checking; }

    // A second press while a check runs is ignored.
    Q_INVOKABLE void confirm() { _confirm(); }
    Q_INVOKABLE void cancel() { done(false); }
    QCoro::Task<> _confirm();

signals:
    void passwordChanged();
    void isCheckingChanged();

private:
    CheckAction m_check;
    QString m_password;
    bool m_checking = false;
};
