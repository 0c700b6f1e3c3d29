#pragma once

#include "app/dialog.h"

#include <QString>
#include <QCoroTask>
#include <functional>

// Asks for a category name. Save trims it; an empty name does nothing. The
// save action (the home screen's) stores the category and reloads; the
// dialog closes when it has completed, and stays open when it fails (the
// failure goes to the diagnostic log only). Answers true once saved.
class NewCategoryDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
public:
    using SaveAction = std::function<QCoro::Task<>(QString)>;

    explicit NewCategoryDialog(SaveAction save, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("vault/NewCategoryDialogView.qml"); }

    QString name() const { return m_name; }
    void setName(const QString &name);
    bool isSaving() const { return m_saving; }

    Q_INVOKABLE void save() { _save(); }
    Q_INVOKABLE void cancel() { done(); }

    // A second press while a save runs is ignored: one category per save.
    QCoro::Task<> _save();

signals:
    void nameChanged();
    void savingChanged();

private:
    void setSaving(bool saving);

    SaveAction m_saveAction;
    QString m_name;
    bool m_saving = false;
};
