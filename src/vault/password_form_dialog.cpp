/*
 * Backs the add/edit form for one entry, holding each field as plain text with change signals for
 * the view. On editing, the constructor splits the notes so the one-time-code key line is edited
 * separately and remembers where that line sat. formRecord joins it back in the same place on
 * save. Setting the password re-rates its strength, and the category drop-down maps item 0 to a
 * null id and item i to the category at i−1. Saving and QR reading are coroutines guarded by the
 * saving and reading flags and by QPointer checks after each await.
 */
#include "vault/password_form_dialog.h"

#include "app/message_bar.h"
#include "common/error_text.h"
#include "crypto/password_generator_service.h"
#include "crypto/password_utils.h"
#include "l10n/app_localizations.h"
#include "app/file_dialogs.h"
#include "otp/otp_notes.h"
#include "otp/otp_secret_input.h"
#include "vault/qr_code_reader.h"

#include <QPointer>

namespace {

// A null field reads as an empty string.
QString textOf(const PasswordRecord &entry, const char *field)
{
    const QVariant value = entry.value(QLatin1String(field));
    return value.isNull() ? QString() : value.toString();
}

// Ids are compared as numbers, so 3 and "3" match. A value that does not convert, null included,
// never matches, which is why callers handle null on their own.
bool sameCategory(const QVariant &a, const QVariant &b)
{
    bool okA = false, okB = false;
    const qint64 idA = a.toLongLong(&okA);
    const qint64 idB = b.toLongLong(&okB);
    return okA && okB && idA == idB;
}

} // namespace

PasswordFormDialog::PasswordFormDialog(SaveAction save, std::optional<PasswordRecord> entry,
                                       QList<CategoryRecord> categories, QObject *parent)
    : Dialog(parent)
    , m_saveAction(std::move(save))
    , m_categories(std::move(categories))
    , m_editing(entry.has_value())
    , m_strengthColor(PasswordUtils::greyColor)
{
    if (entry) {
        m_site = textOf(*entry, "site");
        m_username = textOf(*entry, "username");
        m_password = textOf(*entry, "password");
        // The key line is removed from the notes shown and kept in m_oneTimeCodeSecret. lineIndex
        // records its position so formRecord can put it back.
        const OtpNotes::Split notes = OtpNotes::split(textOf(*entry, "notes"));
        m_notes = notes.otherLines;
        m_oneTimeCodeSecret = notes.uriLine;
        m_keyLineIndex = notes.lineIndex;
        m_url = textOf(*entry, "url");
        m_selectedCategory = entry->value(QStringLiteral("category_id"));
    }
    // An existing entry's password is rated as soon as the editor opens.
    _checkPasswordStrength();
    // Set only after the first rating, so that rating runs although the dialog is not shown yet.
    m_strengthRatedOnce = true;
}

QString PasswordFormDialog::title() const
{
    AppLocalizations *texts = AppLocalizations::of();
    return m_editing ? texts->editPasswordDialogTitle() : texts->addPasswordDialogTitle();
}

void PasswordFormDialog::setSite(const QString &text)
{
    if (text == m_site)
        return;
    m_site = text;
    emit siteChanged();
}

void PasswordFormDialog::setUrl(const QString &text)
{
    if (text == m_url)
        return;
    m_url = text;
    emit urlChanged();
}

void PasswordFormDialog::setUsername(const QString &text)
{
    if (text == m_username)
        return;
    m_username = text;
    emit usernameChanged();
}

void PasswordFormDialog::setPassword(const QString &text)
{
    if (text == m_password)
        return;
    m_password = text;
    emit passwordChanged();
    _checkPasswordStrength(); // typing, pasting and generating all re-rate
}

void PasswordFormDialog::setNotes(const QString &text)
{
    if (text == m_notes)
        return;
    m_notes = text;
    emit notesChanged();
}

void PasswordFormDialog::setOneTimeCodeSecret(const QString &text)
{
    if (text == m_oneTimeCodeSecret)
        return;
    m_oneTimeCodeSecret = text;
    emit oneTimeCodeSecretChanged();
}

void PasswordFormDialog::setReadingQrCode(bool reading)
{
    if (reading == m_readingQrCode)
        return;
    m_readingQrCode = reading;
    emit readingQrCodeChanged();
}

QStringList PasswordFormDialog::categoryNames() const
{
    // Item 0 is the no-category choice, so category i sits at item i+1.
    QStringList names{AppLocalizations::of()->noCategotyText()};
    for (const CategoryRecord &category : m_categories)
        names.append(category.value(QStringLiteral("name")).toString());
    return names;
}

int PasswordFormDialog::categoryIndex() const
{
    // With categories whose ids are [4, 9], a selected 9 gives item 2 and a selected 7 gives -1.
    if (m_selectedCategory.isNull())
        return 0;
    for (qsizetype i = 0; i < m_categories.size(); ++i)
        if (sameCategory(m_categories.at(i).value(QStringLiteral("id")), m_selectedCategory))
            return int(i + 1);
    return -1;
}

void PasswordFormDialog::selectCategoryAt(int index)
{
    // Valid items run from 0 to the category count inclusive, because of the leading no-category
    // item.
    if (m_saving || index < 0 || index > m_categories.size())
        return;
    const QVariant id = index == 0 ? QVariant() : m_categories.at(index - 1).value(QStringLiteral("id"));
    // A null id equals only a null selection, since sameCategory never matches null.
    const bool unchanged = id.isNull() ? m_selectedCategory.isNull() : sameCategory(id, m_selectedCategory);
    if (unchanged)
        return;
    m_selectedCategory = id;
    emit selectedCategoryChanged();
}

void PasswordFormDialog::togglePasswordVisible()
{
    if (m_saving)
        return;
    m_passwordVisible = !m_passwordVisible;
    emit passwordVisibleChanged();
}

void PasswordFormDialog::_generateAndSetPassword()
{
    if (m_saving)
        return;
    setPassword(PasswordGeneratorService::generatePassword());
    // A generated password is revealed so the user can see what was chosen.
    if (!m_passwordVisible) {
        m_passwordVisible = true;
        emit passwordVisibleChanged();
    }
}

void PasswordFormDialog::_checkPasswordStrength()
{
    // Once the first rating is done, re-rating stops after the dialog closes.
    if (m_strengthRatedOnce && !isShown())
        return; // closed: nothing left to show it
    AppLocalizations *texts = AppLocalizations::of();
    const PasswordAnalysis analysis = PasswordUtils::checkPasswordStrength(
        m_password, texts->strengthVeryWeak(), texts->strengthWeak(), texts->strengthGood(),
        texts->strengthStrong());
    // No signal when the rating, label and colour are all unchanged.
    if (analysis.strength == m_strength && analysis.label == m_strengthLabel && analysis.color == m_strengthColor)
        return;
    m_strength = analysis.strength;
    m_strengthLabel = analysis.label;
    m_strengthColor = analysis.color;
    emit strengthChanged();
}

void PasswordFormDialog::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

PasswordRecord PasswordFormDialog::formRecord(const QString &keyLine) const
{
    // Exactly as typed: nothing is trimmed (the key line goes back in).
    PasswordRecord record;
    record.insert(QStringLiteral("site"), m_site);
    record.insert(QStringLiteral("username"), m_username);
    record.insert(QStringLiteral("password"), m_password);
    // The key line returns at the remembered index, which stays -1 for a new entry.
    record.insert(QStringLiteral("notes"), OtpNotes::join(m_notes, keyLine, m_keyLineIndex));
    record.insert(QStringLiteral("url"), m_url);
    record.insert(QStringLiteral("category_id"), m_selectedCategory);
    return record;
}

QCoro::Task<> PasswordFormDialog::_saveForm()
{
    // A second press must not save again, also when the first write has
    // already finished and closed the form.
    if (m_saving || !isShown())
        co_return;
    // Site, user name and password are required, and an all-space value still counts as filled.
    if (m_site.isEmpty() || m_username.isEmpty() || m_password.isEmpty()) {
        if (MessageBar *bar = messageBar())
            bar->show(AppLocalizations::of()->mandatoryFieldMessage());
        co_return;
    }
    // No value means the secret text could not be turned into a key line, and nothing is saved.
    const std::optional<QString> keyLine = OtpSecretInput::uriLine(m_oneTimeCodeSecret, m_site, m_username);
    if (!keyLine) {
        if (MessageBar *bar = messageBar())
            bar->show(AppLocalizations::of()->oneTimeCodeInvalidSecret());
        co_return;
    }
    QPointer<PasswordFormDialog> self(this);
    setSaving(true);
    QString failure;
    try {
        auto saving = m_saveAction(formRecord(*keyLine));
        co_await saving;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // If the dialog was destroyed or closed during the write, nothing more is done, success or
    // not.
    if (!stillShown(self))
        co_return;
    if (failure.isEmpty()) {
        setSaving(false);
        done(true);
        co_return;
    }
    if (MessageBar *bar = messageBar())
        bar->show(AppLocalizations::of()->saveError(failure), MessageBar::Error);
    // Clearing the flag makes the form editable again for a retry.
    setSaving(false);
}

QCoro::Task<> PasswordFormDialog::_readQrCode()
{
    // Refused while a save runs, while another image is being read, or once closed.
    if (m_saving || m_readingQrCode || !isShown())
        co_return;
    QPointer<PasswordFormDialog> self(this);
    setReadingQrCode(true);
    QStringList texts;
    bool asked = false;
    QString failure;
    try {
        auto asking = FileDialogs::askOpenFilePath(AppLocalizations::of()->oneTimeCodeReadQrTooltip(),
                                                   QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
        const std::optional<QString> path = co_await asking;
        // The file dialog is awaited, and this dialog may have closed meanwhile.
        if (!stillShown(self))
            co_return;
        if (path) {
            asked = true;
            auto reading = QrCodeReader::readFile(*path);
            texts = co_await reading;
        }
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!stillShown(self))
        co_return;
    setReadingQrCode(false);
    if (!failure.isEmpty()) {
        if (MessageBar *bar = messageBar())
            bar->show(AppLocalizations::of()->errorGeneric(failure), MessageBar::Error);
        co_return;
    }
    // No path was chosen.
    if (!asked)
        co_return; // cancelled
    // The first decoded text that yields a non-empty key line wins. Its trimmed text, not the
    // derived line, goes into the key field and is checked again on save.
    for (const QString &text : std::as_const(texts)) {
        const std::optional<QString> line = OtpSecretInput::uriLine(text, m_site, m_username);
        if (line && !line->isEmpty()) {
            setOneTimeCodeSecret(text.trimmed());
            co_return;
        }
    }
    // Reached when nothing decoded from the image yields a key line.
    if (MessageBar *bar = messageBar())
        bar->show(AppLocalizations::of()->oneTimeCodeQrNotFound(), MessageBar::Error);
}
