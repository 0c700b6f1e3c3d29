/*
 * Keeps one catalogue object that forwards every text to the language in use. It also copies that
 * language's undecryptable-value text into a mutex-guarded static, so other threads can read it
 * without touching the catalogue. Both the constructor and use() refresh that copy. use() signals
 * only when the locale name differs.
 */
#include "l10n/current_app_localizations.h"

#include "l10n/app_localizations_en.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// A copy of the current language's text for a value that does not decrypt,
// read by the decryption jobs on other threads.
struct SharedDecryptFailedText
{
    QMutex mutex;
    QString text;
};

// A function-local static is constructed once on first call, and since C++11 that construction is
// thread-safe.
SharedDecryptFailedText &sharedDecryptFailedText()
{
    static SharedDecryptFailedText shared;
    return shared;
}

void shareDecryptFailedText(const QString &text)
{
    SharedDecryptFailedText &shared = sharedDecryptFailedText();
    const QMutexLocker lock(&shared.mutex);
    shared.text = text;
}

} // namespace

QString AppLocalizations::decryptFailedTextForAnyThread()
{
    SharedDecryptFailedText &shared = sharedDecryptFailedText();
    const QMutexLocker lock(&shared.mutex);
    if (shared.text.isEmpty())
        shared.text = AppLocalizationsEn().decryptFailedText(); // no language chosen yet: English, as of() speaks
    return shared.text;
}

CurrentAppLocalizations::CurrentAppLocalizations()
    : AppLocalizations(QStringLiteral("en"))
    , m_language(std::make_unique<AppLocalizationsEn>())
{
    shareDecryptFailedText(m_language->decryptFailedText());
}

CurrentAppLocalizations::~CurrentAppLocalizations() = default;

void CurrentAppLocalizations::use(std::unique_ptr<AppLocalizations> language)
{
    if (!language)
        language = std::make_unique<AppLocalizationsEn>();
    // The comparison runs before the swap, while localeName() still reflects the old language.
    // Replacing English with another English object therefore leaves changed false, and no signal
    // is emitted.
    const bool changed = language->localeName() != localeName();
    m_language = std::move(language);
    setLocaleName(m_language->localeName());
    shareDecryptFailedText(m_language->decryptFailedText());
    if (changed)
        emit languageChanged();
}

// Each text is the current language's.
#define QUARNEL_FORWARD_CATALOGUE_TEXT(name) \
    QString CurrentAppLocalizations::name() const \
    { \
        return m_language->name(); \
    }
// Because arguments is the parenthesized list, importProgress forwards as
// m_language->importProgress(row, total).
#define QUARNEL_FORWARD_CATALOGUE_COMPOSED(name, parameters, arguments) \
    QString CurrentAppLocalizations::name parameters const \
    { \
        return m_language->name arguments; \
    }
QUARNEL_CATALOGUE_TEXTS(QUARNEL_FORWARD_CATALOGUE_TEXT)
QUARNEL_CATALOGUE_COMPOSED(QUARNEL_FORWARD_CATALOGUE_COMPOSED)
