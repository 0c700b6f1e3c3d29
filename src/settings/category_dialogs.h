#pragma once

#include "app/category_name_dialog.h"
#include "app/dialog.h"

#include <QString>
#include <QCoroTask>
#include <functional>

// Renames a category: the field starts with the current name, and a name
// equal to it (case counts) does nothing.
class RenameCategoryDialog : public CategoryNameDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the category screen")
public:
    RenameCategoryDialog(QString currentName, SaveAction save, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("settings/RenameCategoryDialogView.qml"); }

protected:
    bool accepts(const QString &trimmedName) const override;

private:
    const QString m_currentName;
};

// "Delete this category?" Delete runs the delete action; the dialog closes
// (answering true) once it has completed and stays open when it fails.
class DeleteCategoryDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the category screen")
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool deleting READ isDeleting NOTIFY deletingChanged)
public:
    using DeleteAction = std::function<QCoro::Task<>()>;

    DeleteCategoryDialog(QString name, DeleteAction remove, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("settings/DeleteCategoryDialogView.qml"); }

    QString text() const;
    bool isDeleting() const { return m_deleting; }

    Q_INVOKABLE void confirm() { _confirm(); }
    Q_INVOKABLE void cancel() { done(); }
    QCoro::Task<> _confirm();

signals:
    void deletingChanged();

private:
    const QString m_name;
    DeleteAction m_deleteAction;
    bool m_deleting = false;
};
