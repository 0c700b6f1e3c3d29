#pragma once

#include "app/dialog.h"
#include "storage/vault_records.h"

#include "otp/otp_parameters.h"

#include <QPointer>
#include <QTimer>
#include <optional>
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
    // The entry's one-time code, when its notes hold a key: the current code
    // in two groups, and the seconds until the next one (for the countdown;
    // the code row's value changes only when the code does).
    Q_PROPERTY(bool hasOneTimeCode READ hasOneTimeCode CONSTANT)
    Q_PROPERTY(QString oneTimeCode READ oneTimeCode NOTIFY rowsChanged)
    Q_PROPERTY(int oneTimeCodeSecondsLeft READ oneTimeCodeSecondsLeft NOTIFY oneTimeCodeSecondsLeftChanged)
    Q_PROPERTY(int oneTimeCodePeriod READ oneTimeCodePeriod CONSTANT)
public:
    static inline const QString oneTimeCodeField = QStringLiteral("oneTimeCode");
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
    bool hasOneTimeCode() const { return m_otp.has_value(); }
    QString oneTimeCode() const;
    int oneTimeCodeSecondsLeft() const { return m_otpSecondsLeft; }
    int oneTimeCodePeriod() const { return m_otp ? m_otp->period : 0; }

    Q_INVOKABLE void togglePasswordRevealed();
    // Copies the row's real value (the password itself even while masked;
    // the current code without its group space).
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
    void oneTimeCodeSecondsLeftChanged();

private:
    QString value(const QString &field, const QString &missing) const;
    static QCoro::Task<> typeValues(QPointer<MessageBar> bar, QVariant userName, QVariant password);

    // Once a second, on the second: the countdown, and a new code when the
    // period has turned (one HMAC per period on the UI thread).
    void tickOneTimeCode();

    PasswordRecord m_entry;
    bool m_passwordRevealed = false;
    QString m_notesShown; // the notes without the key line
    std::optional<OtpParameters> m_otp;
    QString m_otpCode; // digits only
    quint64 m_otpCounter = 0;
    int m_otpSecondsLeft = 0;
    QTimer m_otpTimer;
};
