#pragma once

#include "app/dialog.h"

// The offer of biometric unlock after a vault was created: answers true
// ("Yes, Enable") or false ("Not Now"). A press outside does not close it.
class EnableBiometricsDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that offers it")
public:
    using Dialog::Dialog;
    QUrl viewUrl() const override { return view("access/EnableBiometricsDialogView.qml"); }
    bool dismissible() const override { return false; }
};
