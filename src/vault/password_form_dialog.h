#pragma once

#include "app/dialog.h"
#include "storage/vault_records.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QCoroTask>
#include <functional>
#include <optional>

// The entry editor: a new entry, or a change of an existing one. Works on
// plain texts only; the save action (the home screen's) writes and reloads.
// Answers true once saved; Cancel answers nothing.
class PasswordFormDialog : public Dialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString site READ site WRITE setSite NOTIFY siteChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    // The notes without their one-time-code key line; the key line is
    // edited as oneTimeCodeSecret and put back where it was on save.
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    // A Base32 key (spaces, lower case) or an otpauth://totp/ URI; empty for
    // none. Checked on save.
    Q_PROPERTY(QString oneTimeCodeSecret READ oneTimeCodeSecret WRITE setOneTimeCodeSecret NOTIFY
                   oneTimeCodeSecretChanged)
    // An image is being read for a QR code.
    Q_PROPERTY(bool readingQrCode READ isReadingQrCode NOTIFY readingQrCodeChanged)
    Q_PROPERTY(bool passwordVisible READ isPasswordVisible NOTIFY passwordVisibleChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
    Q_PROPERTY(double strength READ strength NOTIFY strengthChanged)
    Q_PROPERTY(QString strengthLabel READ strengthLabel NOTIFY strengthChanged)
    Q_PROPERTY(QColor strengthColor READ strengthColor NOTIFY strengthChanged)
    // Drop-down items: "No Category" (null id) first, then each category.
    Q_PROPERTY(QStringList categoryNames READ categoryNames CONSTANT)
    // The item of the selected category; -1 when it is not offered (a
    // category deleted since), which shows the hint and keeps the old id.
    Q_PROPERTY(int categoryIndex READ categoryIndex NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QVariant selectedCategory READ selectedCategory NOTIFY selectedCategoryChanged)
public:
    using SaveAction = std::function<QCoro::Task<>(PasswordRecord)>;

    PasswordFormDialog(SaveAction save, std::optional<PasswordRecord> entry, QList<CategoryRecord> categories,
                       QObject *parent = nullptr);
    QUrl viewUrl() const override { return view("vault/PasswordFormDialogView.qml"); }

    QString title() const;
    bool isEditing() const { return m_editing; }
    QString site() const { return m_site; }
    QString url() const { return m_url; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    QString notes() const { return m_notes; }
    QString oneTimeCodeSecret() const { return m_oneTimeCodeSecret; }
    bool isReadingQrCode() const { return m_readingQrCode; }
    void setOneTimeCodeSecret(const QString &text);
    void setSite(const QString &text);
    void setUrl(const QString &text);
    void setUsername(const QString &text);
    void setPassword(const QString &text);
    void setNotes(const QString &text);

    bool isPasswordVisible() const { return m_passwordVisible; }
    bool isSaving() const { return m_saving; }
    double strength() const { return m_strength; }
    QString strengthLabel() const { return m_strengthLabel; }
    QColor strengthColor() const { return m_strengthColor; }

    QStringList categoryNames() const;
    int categoryIndex() const;
    QVariant selectedCategory() const { return m_selectedCategory; }

    // Picks a drop-down item (0: no category).
    Q_INVOKABLE void selectCategoryAt(int index);
    Q_INVOKABLE void togglePasswordVisible();
    Q_INVOKABLE void _generateAndSetPassword();
    Q_INVOKABLE void save() { _saveForm(); }
    Q_INVOKABLE void readQrCode() { _readQrCode(); }
    Q_INVOKABLE void cancel() { done(); }

    void _checkPasswordStrength();
    // Validates, saves through the action once (a second press while saving
    // is ignored), closes on success, reports a failure and stays open.
    QCoro::Task<> _saveForm();
    // Asks for an image in the shared file dialog, decodes its QR code off
    // the UI thread and fills the key field; reports an image without a
    // one-time-code QR code.
    QCoro::Task<> _readQrCode();

signals:
    void siteChanged();
    void urlChanged();
    void usernameChanged();
    void passwordChanged();
    void notesChanged();
    void oneTimeCodeSecretChanged();
    void readingQrCodeChanged();
    void passwordVisibleChanged();
    void savingChanged();
    void strengthChanged();
    void selectedCategoryChanged();

private:
    void setSaving(bool saving);
    void setReadingQrCode(bool reading);
    PasswordRecord formRecord(const QString &keyLine) const;

    SaveAction m_saveAction;
    QList<CategoryRecord> m_categories;
    bool m_editing = false;
    QString m_site;
    QString m_url;
    QString m_username;
    QString m_password;
    QString m_notes;
    QString m_oneTimeCodeSecret;
    qsizetype m_keyLineIndex = -1; // where the key line sat among the notes' lines
    bool m_readingQrCode = false;
    QVariant m_selectedCategory; // null: no category
    bool m_passwordVisible = false;
    bool m_saving = false;
    double m_strength = 0.0;
    QString m_strengthLabel;
    QColor m_strengthColor;
    bool m_strengthRatedOnce = false;
};
