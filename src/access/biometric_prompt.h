#pragma once

#include <QString>
#include <functional>

// What the user sees while a fingerprint is awaited: the reason text and a
// cancel button. The service only knows this interface; the window layer
// supplies the real one.
class BiometricPrompt
{
public:
    virtual ~BiometricPrompt() = default;

    // onCancel may be called at any time, also after hide(); it then does
    // nothing.
    virtual void show(const QString &reason, std::function<void()> onCancel) = 0;
    virtual void hide() = 0;
};
