#pragma once

#include "app/dialog.h"

#include <QString>
#include <QCoroTask>
#include <functional>

// Renames a category: the field starts with the current name. Save trims
// the text; an empty text, or one equal to the current name (case counts),
// does nothing and the dialog stays open. Otherwise the save action runs;
// the dialog closes (answering true) once it has completed and stays open
// when it fails (the failure goes to the diagnostic log only).
class RenameCategoryDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the category screen")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
public:
    using SaveAction = std::function<QCoro::Task<>(QString)>;

    RenameCategoryDialog(QString currentName, SaveAction save, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("settings/RenameCategoryDialogView.qml"); }

    QString name() const { return m_name; }
    void setName(const QString &name);
    bool isSaving() const { return m_saving; }

    Q_INVOKABLE void save() { _save(); }
    Q_INVOKABLE void cancel() { done(); }
    QCoro::Task<> _save();

signals:
    void nameChanged();
    void savingChanged();

private:
    void setSaving(bool saving);

    const QString m_currentName;
    SaveAction m_saveAction;
    QString m_name;
    bool m_saving = false;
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
