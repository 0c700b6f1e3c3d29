#pragma once

#include "app/dialog.h"

// The warning before an unencrypted export: answers true to go on, false
// (or nothing, when dismissed) to stop.
class ExportWarningDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings screen")
public:
    using Dialog::Dialog;
    QUrl viewUrl() const override { return view("settings/ExportWarningDialogView.qml"); }

    Q_INVOKABLE void confirm() { done(true); }
    Q_INVOKABLE void cancel() { done(false); }
};
