#pragma once

#include "app/dialog.h"

#include <QString>

// Shown while a fingerprint is awaited: the reason for the request and a
// cancel button. Cancel, Escape and a press outside all answer nothing.
class BiometricPromptDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the biometric prompt")
    Q_PROPERTY(QString reason READ reason CONSTANT)
public:
    explicit BiometricPromptDialog(QString reason, QObject *parent = nullptr)
        : Dialog(parent)
        , m_reason(std::move(reason))
    {
    }
    QUrl viewUrl() const override { return view("access/BiometricPromptDialogView.qml"); }

    QString reason() const { return m_reason; }

private:
    QString m_reason;
};
