#pragma once

#include "app/dialog.h"

// "Close the vault and wipe this device?" Answers true for the red wipe
// button, false for cancel, nothing for a press outside (also a no).
class CloseVaultDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings screen")
public:
    using Dialog::Dialog;
    QUrl viewUrl() const override { return view("settings/CloseVaultDialogView.qml"); }

    Q_INVOKABLE void confirm() { done(true); }
    Q_INVOKABLE void cancel() { done(false); }
};
