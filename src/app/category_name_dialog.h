#pragma once

#include "app/dialog.h"

#include <QString>
#include <QCoroTask>
#include <functional>

// Asks for a category's name. Save trims it; a name the dialog does not
// accept (empty, or whatever a subclass refuses) does nothing and the
// dialog stays open. Otherwise the save action runs; the dialog closes
// (answering true) once it has completed, and stays open when it fails
// (the failure goes to the diagnostic log only).
class CategoryNameDialog : public Dialog
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
public:
    using SaveAction = std::function<QCoro::Task<>(QString)>;

    QString name() const { return m_name; }
    void setName(const QString &name);
    bool isSaving() const { return m_saving; }

    Q_INVOKABLE void save() { _save(); }
    Q_INVOKABLE void cancel() { done(); }

    // A second press while a save runs is ignored: one save at a time.
    QCoro::Task<> _save();

signals:
    void nameChanged();
    void savingChanged();

protected:
    // failurePrefix starts the diagnostic line of a failed save.
    CategoryNameDialog(QString initialName, SaveAction save, QString failurePrefix, QObject *parent);
    virtual bool accepts(const QString &trimmedName) const { return !trimmedName.isEmpty(); }

private:
    void setSaving(bool saving);

    SaveAction m_saveAction;
    const QString m_failurePrefix;
    QString m_name;
    bool m_saving = false;
};
