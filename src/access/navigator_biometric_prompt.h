#pragma once

#include "access/biometric_prompt.h"
#include "access/biometric_prompt_dialog.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QCoroTask>
#include <functional>

class Navigator;

// The window's fingerprint prompt: a BiometricPromptDialog above whatever
// is shown. Closing it in any way but hide() (the cancel button, Escape, a
// lock that removes every dialog) cancels the request.
class NavigatorBiometricPrompt : public QObject, public BiometricPrompt
{
    Q_OBJECT
public:
    explicit NavigatorBiometricPrompt(Navigator *navigator);
    ~NavigatorBiometricPrompt() override;

    void show(const QString &reason, std::function<void()> onCancel) override;
    void hide() override;

    BiometricPromptDialog *dialog() const { return m_dialog; }

private:
    QCoro::Task<> _awaitClose(QCoro::Task<QVariant> shown, quint64 request);

    QPointer<Navigator> m_navigator;
    QPointer<BiometricPromptDialog> m_dialog;
    std::function<void()> m_onCancel;
    quint64 m_request = 0;
};

// Makes the window's prompt the one every fingerprint request shows, for as
// long as `navigator` lives.
void installBiometricPrompt(Navigator *navigator);
