/*
 * Backs the read-only view of one stored entry. It turns the record into labelled row maps and
 * runs a countdown for a one-time code whose key sits in the notes. The constructor splits the
 * notes into shown text and a key line. When the key parses, a single-shot timer re-arms itself
 * through tickOneTimeCode and refreshes the code whenever its counter moves on. copy reads the
 * real stored values rather than the masked row text. Deleting and auto-typing are coroutines that
 * check whether the dialog closed while they waited.
 */
#include "vault/password_details_dialog.h"

#include "app/message_bar.h"
#include "app/navigator.h"
#include "common/app_error.h"
#include "common/error_text.h"
#include "desktop/auto_type_service.h"
#include "l10n/app_localizations.h"
#include "otp/otp_code.h"
#include "otp/otp_notes.h"
#include "storage/vault_records.h"
#include "vault/clipboard_manager.h"
#include "vault/delete_confirmation_dialog.h"
#include "vault/iso_date_time.h"

#include <QDateTime>

namespace {

// Shown for a missing user name or password, and for a missing time.
const QString notAvailable = QStringLiteral("N/A");

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

PasswordDetailsDialog::PasswordDetailsDialog(PasswordRecord entry, QObject *parent)
    : Dialog(parent)
    , m_entry(std::move(entry))
{
    // A null notes value leaves m_notesShown empty and no one-time code.
    const QVariant notes = m_entry.value(RecordFields::notes);
    if (!notes.isNull()) {
        const OtpNotes::Split split = OtpNotes::split(notes.toString());
        m_notesShown = split.otherLines;
        if (!split.uriLine.isEmpty())
            m_otp = OtpNotes::parameters(split.uriLine);
    }
    // Without parsed key parameters, the timer is never connected or started.
    if (m_otp) {
        m_otpTimer.setSingleShot(true);
        m_otpTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_otpTimer, &QTimer::timeout, this, &PasswordDetailsDialog::tickOneTimeCode);
        tickOneTimeCode();
    }
}

void PasswordDetailsDialog::tickOneTimeCode()
{
    // Whole seconds drive the code, while the leftover milliseconds time the next tick.
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 now = nowMs / 1000;
    const quint64 counter = OtpCode::counterAt(now, m_otp->period);
    const bool first = m_otpCode.isEmpty();
    // An empty code counts as a first computation and sends no signal. After that, a new code is
    // computed only when the counter changes.
    if (first || counter != m_otpCounter) {
        m_otpCounter = counter;
        m_otpCode = OtpCode::totp(*m_otp, now);
        if (!first)
            emit rowsChanged();
    }
    const int left = OtpCode::secondsLeft(now, m_otp->period);
    if (left != m_otpSecondsLeft) {
        m_otpSecondsLeft = left;
        emit oneTimeCodeSecondsLeftChanged();
    }
    // A few milliseconds past the next second, so the clock has turned.
    m_otpTimer.start(int(1000 - nowMs % 1000) + 5);
}

QString PasswordDetailsDialog::oneTimeCode() const
{
    return OtpCode::grouped(m_otpCode);
}

// m_notesShown replaces the stored notes, so the key line never appears as text.
QString PasswordDetailsDialog::value(const QString &field, const QString &missing) const
{
    // The notes as people read them: the key line is shown as the code.
    if (field == RecordFields::notes)
        return m_entry.value(field).isNull() ? missing : m_notesShown;
    const QVariant stored = m_entry.value(field);
    return stored.isNull() ? missing : stored.toString();
}

QString PasswordDetailsDialog::title() const
{
    const QString site = value(QStringLiteral("site"), QString());
    return site.isEmpty() ? AppLocalizations::of()->detailsText() : site;
}

QVariantMap PasswordDetailsDialog::_buildDetailRow(const QString &field, const QString &label,
                                                   const QString &value, bool isPassword, bool canCopy) const
{
    // An empty map makes rows() leave the row out.
    if (value.isEmpty())
        return {};
    // One bullet per UTF-16 code unit while masked.
    const QString shown = isPassword && !m_passwordRevealed ? QString(value.size(), QChar(0x2022)) : value;
    return {{QStringLiteral("field"), field},
            {QStringLiteral("label"), label.toUpper()},
            // As written, for what a screen reader says.
            {QStringLiteral("name"), label},
            {QStringLiteral("value"), shown},
            {QStringLiteral("isPassword"), isPassword},
            {QStringLiteral("canCopy"), canCopy}};
}

QVariantList PasswordDetailsDialog::rows() const
{
    AppLocalizations *texts = AppLocalizations::of();
    // Row order here is the order on screen, and the code row is empty (dropped) when there is no
    // key.
    const QVariantMap candidates[] = {
        _buildDetailRow(RecordFields::url, texts->urlText(), value(RecordFields::url, QString()), false, true),
        _buildDetailRow(RecordFields::username, texts->userText(), value(RecordFields::username, notAvailable), false, true),
        _buildDetailRow(RecordFields::password, texts->passwordText(), value(RecordFields::password, notAvailable), true, true),
        _buildDetailRow(oneTimeCodeField, texts->oneTimeCodeLabel(), oneTimeCode(), false, true),
        _buildDetailRow(RecordFields::notes, texts->notesText(), value(RecordFields::notes, QString()), false, true),
    };
    QVariantList shown;
    for (const QVariantMap &row : candidates)
        if (!row.isEmpty())
            shown.append(row);
    return shown;
}

QVariantList PasswordDetailsDialog::dateRows() const
{
    AppLocalizations *texts = AppLocalizations::of();
    // Not filtered like rows(): _formatDate never returns an empty string, so both rows always
    // appear.
    return {_buildDetailRow(RecordFields::createdAt, texts->createdText(), _formatDate(value(RecordFields::createdAt, QString()))),
            _buildDetailRow(RecordFields::updatedAt, texts->modifiedText(), _formatDate(value(RecordFields::updatedAt, QString())))};
}

// "2024-03-05T14:07:09Z" shows as "2024-03-05 15:07" in a UTC+1 zone, while text that does not
// parse is shown unchanged.
QString PasswordDetailsDialog::_formatDate(const QString &text)
{
    if (text.isEmpty())
        return notAvailable;
    const std::optional<QDateTime> parsed = parseIsoDateTime(text);
    if (!parsed || !parsed->isValid())
        return text;
    const QDateTime local = parsed->toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return QString::number(date.year()) + u'-' + twoDigits(date.month()) + u'-' + twoDigits(date.day()) + u' '
           + twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

void PasswordDetailsDialog::togglePasswordRevealed()
{
    m_passwordRevealed = !m_passwordRevealed;
    emit rowsChanged();
}

void PasswordDetailsDialog::copy(const QString &field)
{
    if (field == oneTimeCodeField) {
        if (!m_otp)
            return;
        // The code is refreshed first.
        tickOneTimeCode(); // the code of this very second, even if the timer is late
        if (m_otpCode.isEmpty())
            return;
        ClipboardManager::instance().copy(m_otpCode);
        if (MessageBar *bar = messageBar())
            bar->show(AppLocalizations::of()->passwordCopiedText());
        return;
    }
    // Only the four record fields shown as copyable rows are accepted.
    if (field != RecordFields::url && field != RecordFields::username && field != RecordFields::password && field != RecordFields::notes)
        return;
    // Uses the same fallbacks as rows(), so a field whose row is shown also has a value here.
    const QString missing = field == RecordFields::username || field == RecordFields::password ? notAvailable : QString();
    const QString real = value(field, missing);
    if (real.isEmpty())
        return; // no such row is shown
    ClipboardManager::instance().copy(real);
    if (MessageBar *bar = messageBar())
        bar->show(AppLocalizations::of()->passwordCopiedText());
}

QCoro::Task<> PasswordDetailsDialog::_showDeleteConfirmation()
{
    Navigator *nav = navigator();
    if (!nav)
        co_return;
    QPointer<PasswordDetailsDialog> self(this);
    // The entry's site names what is about to be deleted.
    auto confirming = nav->showDialog(std::make_unique<DeleteConfirmationDialog>(value(QStringLiteral("site"), QString())));
    const QVariant answer = co_await confirming;
    if (!stillShown(self))
        co_return;
    // Any answer other than true leaves this dialog open.
    if (answer.toBool())
        done(deleteAnswer);
}

QCoro::Task<> PasswordDetailsDialog::_autoType()
{
    // Hold on to the message area first: this dialog is gone once closed.
    QPointer<MessageBar> bar = messageBar();
    const QVariant userName = m_entry.value(RecordFields::username);
    const QVariant password = m_entry.value(RecordFields::password);
    // Both values are copied into locals before closing, because the coroutine continues after the
    // dialog is gone.
    done();
    // No member is touched from here on.
    auto typing = typeValues(bar, userName, password);
    co_await typing;
}

QCoro::Task<> PasswordDetailsDialog::typeValues(QPointer<MessageBar> bar, QVariant userName, QVariant password)
{
    QString failure;
    try {
        // A missing user name or password becomes an error, which is reported on the bar like any
        // typing failure.
        if (userName.isNull() || password.isNull())
            throw AppError(KnownFailure::EntryMissingCredentials,
                           QStringLiteral("faltan el usuario o la contraseña de la entrada"));
        auto typing = AutoTypeService::instance().perform(userName.toString(), password.toString());
        co_await typing;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // The bar pointer is null if the message area was destroyed during typing, and the failure is
    // then dropped.
    if (!failure.isEmpty() && bar)
        bar->show(AppLocalizations::of()->autoTypeErrorMessage(failure), MessageBar::Error);
}
