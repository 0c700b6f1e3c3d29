#pragma once

#include "app/dialog.h"

// "Really delete?" over the details dialog. Answers true to delete, false
// (or nothing, when dismissed) to keep the entry.
class DeleteConfirmationDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the details dialog")
    Q_PROPERTY(QString text READ text CONSTANT)
public:
    explicit DeleteConfirmationDialog(QString site, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("vault/DeleteConfirmationDialogView.qml"); }

    QString text() const;

    Q_INVOKABLE void confirm() { done(true); }
    Q_INVOKABLE void cancel() { done(false); }

private:
    QString m_site;
};
