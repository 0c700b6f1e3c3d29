#include "access/navigator_biometric_prompt.h"

#include "access/biometric_prompt_dialog.h"
#include "access/biometric_service.h"
#include "app/navigator.h"

NavigatorBiometricPrompt::NavigatorBiometricPrompt(Navigator *navigator)
    : QObject(navigator)
    , m_navigator(navigator)
{
}

NavigatorBiometricPrompt::~NavigatorBiometricPrompt()
{
    if (BiometricService::promptPresenter() == this)
        BiometricService::setPromptPresenter(nullptr);
    hide();
}

void NavigatorBiometricPrompt::show(const QString &reason, std::function<void()> onCancel)
{
    hide();
    if (!m_navigator)
        return; // nothing to draw on; the request's own time limit ends it
    const quint64 request = ++m_request;
    auto dialog = std::make_unique<BiometricPromptDialog>(reason);
    m_dialog = dialog.get();
    m_onCancel = std::move(onCancel);
    auto shown = m_navigator->showDialog(std::move(dialog));
    _awaitClose(std::move(shown), request);
}

void NavigatorBiometricPrompt::hide()
{
    ++m_request; // whatever closes the dialog now is not the user's cancel
    m_onCancel = nullptr;
    if (QPointer<BiometricPromptDialog> dialog = m_dialog) {
        m_dialog = nullptr;
        dialog->done();
    }
}

QCoro::Task<> NavigatorBiometricPrompt::_awaitClose(QCoro::Task<QVariant> shown, quint64 request)
{
    QPointer<NavigatorBiometricPrompt> self(this);
    co_await shown;
    if (!self || request != m_request)
        co_return;
    m_dialog = nullptr;
    // Taken out first: cancelling may end the request, which calls hide().
    std::function<void()> cancel = std::exchange(m_onCancel, nullptr);
    if (cancel)
        cancel();
}

void installBiometricPrompt(Navigator *navigator)
{
    BiometricService::setPromptPresenter(new NavigatorBiometricPrompt(navigator));
}
