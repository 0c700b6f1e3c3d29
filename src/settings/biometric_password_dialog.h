#pragma once

#include "app/dialog.h"

#include <QString>
#include <functional>

// Asks for the master password before fingerprint unlock is turned on. The
// enable button hands the dialog to the settings screen's verification,
// which closes it on success and leaves it open, with the typed text, on a
// failure. A press outside closes it without an answer.
class BiometricPasswordDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings screen")
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool isVerifying READ isVerifying NOTIFY isVerifyingChanged)
public:
    using EnableAction = std::function<void(BiometricPasswordDialog *)>;

    explicit BiometricPasswordDialog(EnableAction enable, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("settings/BiometricPasswordDialogView.qml"); }

    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool isVerifying() const { return m_verifying; }
    void setVerifying(bool verifying);

    // Ignored while a verification runs.
    Q_INVOKABLE void enable();
    Q_INVOKABLE void cancel();

signals:
    void passwordChanged();
    void isVerifyingChanged();

private:
    EnableAction m_enable;
    QString m_password;
    bool m_verifying = false;
};
