#pragma once

#include "app/dialog.h"

#include <QVariantList>

// The idle-time choices, in order: never, 1, 3, 5, 10 minutes. Choosing one
// answers its minutes; any other close answers nothing. The current value
// is not marked.
class AutoLockDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings screen")
    // One {text, minutes} per choice.
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)
public:
    using Dialog::Dialog;
    QUrl viewUrl() const override { return view("settings/AutoLockDialogView.qml"); }

    QVariantList choices() const;
    Q_INVOKABLE void choose(int minutes) { done(minutes); }
};
