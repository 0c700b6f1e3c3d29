#pragma once

#include "app/category_name_dialog.h"

// Asks for a new category's name; the save action (the home screen's)
// stores the category and reloads.
class NewCategoryDialog : public CategoryNameDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen")
public:
    explicit NewCategoryDialog(SaveAction save, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("vault/NewCategoryDialogView.qml"); }
};
