#pragma once

#include "app/dialog.h"
#include "storage/vault_records.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QCoroTask>

class MessageBar;

// One decrypted entry: URL, user name, password (masked until revealed),
// notes, and its times. Texts are copied through ClipboardManager. Answers
// editAnswer or deleteAnswer (after the user confirmed) for the home screen
// to act on; Close, Escape and auto-type answer nothing.
class PasswordDetailsDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen")
    Q_PROPERTY(QString title READ title CONSTANT)
    // Rows above the divider, then below it; rows with an empty value are
    // left out. Each: field, label (upper case), name (the label as written),
    // value (as shown), isPassword, canCopy.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList dateRows READ dateRows CONSTANT)
    Q_PROPERTY(bool passwordRevealed READ isPasswordRevealed NOTIFY rowsChanged)
public:
    static inline const QString editAnswer = QStringLiteral("edit");
    static inline const QString deleteAnswer = QStringLiteral("delete");
    static inline const QString autoTypeTooltip = QStringLiteral("Auto-Type");

    explicit PasswordDetailsDialog(PasswordRecord entry, QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("vault/PasswordDetailsDialogView.qml"); }

    const PasswordRecord &entry() const { return m_entry; }
    QString title() const;
    QVariantList rows() const;
    QVariantList dateRows() const;
    bool isPasswordRevealed() const { return m_passwordRevealed; }

    Q_INVOKABLE void togglePasswordRevealed();
    // Copies the row's real value (the password itself even while masked).
    Q_INVOKABLE void copy(const QString &field);
    Q_INVOKABLE void edit() { done(editAnswer); }
    Q_INVOKABLE void requestDelete() { _showDeleteConfirmation(); }
    Q_INVOKABLE void autoType() { _autoType(); }
    Q_INVOKABLE void closeDialog() { done(); }

    // One row, or an empty map when the value is empty.
    QVariantMap _buildDetailRow(const QString &field, const QString &label, const QString &value,
                                bool isPassword = false, bool canCopy = false) const;
    static QString _formatDate(const QString &text);
    QCoro::Task<> _showDeleteConfirmation();
    // Closes this dialog, then has the values typed; a failure is shown on
    // the message bar of the screen beneath.
    QCoro::Task<> _autoType();

signals:
    void rowsChanged();

private:
    QString value(const QString &field, const QString &missing) const;
    static QCoro::Task<> typeValues(QPointer<MessageBar> bar, QVariant userName, QVariant password);

    PasswordRecord m_entry;
    bool m_passwordRevealed = false;
};
