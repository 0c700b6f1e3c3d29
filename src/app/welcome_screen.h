#pragma once

#include "app/screen.h"

// First screen of a machine without a vault: create one, or restore one.
class WelcomeScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Navigator")
public:
    using Screen::Screen;
    QUrl viewUrl() const override { return view("app/WelcomeScreenView.qml"); }

    Q_INVOKABLE void createNewVault();
    Q_INVOKABLE void restoreVault();
};
