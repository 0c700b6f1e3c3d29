#pragma once

#include "app/dialog.h"

// The sheet behind the add button: a new entry or a new category. Answers
// with the choice; dismissing it answers nothing.
class AddOptionsSheet : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen")
public:
    static inline const QString newPasswordChoice = QStringLiteral("newPassword");
    static inline const QString newCategoryChoice = QStringLiteral("newCategory");

    using Dialog::Dialog;
    QUrl viewUrl() const override { return view("vault/AddOptionsSheetView.qml"); }

    Q_INVOKABLE void chooseNewPassword() { done(newPasswordChoice); }
    Q_INVOKABLE void chooseNewCategory() { done(newCategoryChoice); }
};
