#pragma once

#include "app/dialog.h"

#include <QVariantList>

// The idle-time choices, in order: never, 1, 3, 5, 10 minutes, the current
// one marked (and focused first by the view). Choosing one answers its
// minutes; any other close answers nothing.
class AutoLockDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings screen")
    // One {text, minutes, current} per choice.
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)
public:
    explicit AutoLockDialog(int currentMinutes, QObject *parent = nullptr)
        : Dialog(parent)
        , m_currentMinutes(currentMinutes)
    {
    }
    QUrl viewUrl() const override { return view("settings/AutoLockDialogView.qml"); }

    QVariantList choices() const;
    Q_INVOKABLE void choose(int minutes) { done(minutes); }

private:
    int m_currentMinutes;
};
