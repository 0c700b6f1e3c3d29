#include "l10n/current_app_localizations.h"

#include "l10n/app_localizations_en.h"

CurrentAppLocalizations::CurrentAppLocalizations()
    : AppLocalizations(QStringLiteral("en"))
    , m_language(std::make_unique<AppLocalizationsEn>())
{
}

CurrentAppLocalizations::~CurrentAppLocalizations() = default;

void CurrentAppLocalizations::use(std::unique_ptr<AppLocalizations> language)
{
    if (!language)
        language = std::make_unique<AppLocalizationsEn>();
    const bool changed = language->localeName() != localeName();
    m_language = std::move(language);
    setLocaleName(m_language->localeName());
    if (changed)
        emit languageChanged();
}

// Each text is the current language's.
#define QUARNEL_FORWARD_CATALOGUE_TEXT(name) \
    QString CurrentAppLocalizations::name() const \
    { \
        return m_language->name(); \
    }
#define QUARNEL_FORWARD_CATALOGUE_COMPOSED(name, parameters, arguments) \
    QString CurrentAppLocalizations::name parameters const \
    { \
        return m_language->name arguments; \
    }
QUARNEL_CATALOGUE_TEXTS(QUARNEL_FORWARD_CATALOGUE_TEXT)
QUARNEL_CATALOGUE_COMPOSED(QUARNEL_FORWARD_CATALOGUE_COMPOSED)
