/*
 * Implements the shared current catalogue, the choice of display language from system locale
 * names, the plural test, and the factory that maps a QLocale to one of six language subclasses.
 * of() and setCurrent() both reach one function-local CurrentAppLocalizations, so a pointer kept
 * from of() stays valid while setCurrent() hands that object a new catalogue.
 */
#include "l10n/app_localizations.h"

#include "common/app_error.h"
#include "l10n/app_localizations_de.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_es.h"
#include "l10n/app_localizations_fr.h"
#include "l10n/app_localizations_ja.h"
#include "l10n/app_localizations_pt.h"
#include "l10n/current_app_localizations.h"

namespace {

// Built on the first call from of() or setCurrent() and kept until the program exits.
CurrentAppLocalizations &currentCatalogue()
{
    static CurrentAppLocalizations current;
    return current;
}

// Some systems still report language codes that were later renamed.
QString modernLanguageCode(const QString &code)
{
    // Exact, case-sensitive matches; languageOf() lowercases first, so "IW-IL" arrives as "iw" and
    // leaves as "he", while unknown codes pass through unchanged.
    if (code == u"iw")
        return QStringLiteral("he");
    if (code == u"in")
        return QStringLiteral("id");
    if (code == u"ji")
        return QStringLiteral("yi");
    if (code == u"jw")
        return QStringLiteral("jv");
    if (code == u"mo")
        return QStringLiteral("ro");
    return code;
}

// The language subtag of a locale name: "es" of "es-MX", "es_MX.UTF-8", "es".
QString languageOf(const QString &localeName)
{
    qsizetype end = 0;
    // Stops at the first non-letter, so "es_MX.UTF-8" gives end 2 and "es"; an empty name or one
    // starting with a separator gives an empty code that matches nothing.
    while (end < localeName.size() && localeName.at(end).isLetter())
        ++end;
    return modernLanguageCode(localeName.left(end).toLower());
}

} // namespace

AppLocalizations::AppLocalizations(QString localeName) : m_localeName(std::move(localeName)) {}

AppLocalizations::~AppLocalizations() = default;

AppLocalizations *AppLocalizations::of()
{
    return &currentCatalogue();
}

void AppLocalizations::setCurrent(std::unique_ptr<AppLocalizations> catalogue)
{
    currentCatalogue().use(std::move(catalogue));
}

QString AppLocalizations::resolveLanguage(const QStringList &preferredLocales)
{
    // The application declares English then Spanish; the first preferred
    // locale speaking either wins, whatever its country.
    static const QStringList declared{QStringLiteral("en"), QStringLiteral("es")};
    // The preferred order decides: ["de-DE", "es-MX", "en-US"] skips "de" and returns "es"; an
    // empty list or no match falls to "en".
    for (const QString &name : preferredLocales) {
        const QString language = languageOf(name);
        if (declared.contains(language))
            return language;
    }
    return declared.first();
}

// Widening to qint64 before qAbs keeps count = INT_MIN from overflowing (it becomes 2147483648),
// and negative counts follow their magnitude, so -1 is singular in "en".
bool AppLocalizations::usesOneForm(int count) const
{
    // Integer counts only: the catalogue never shows fractions.
    const qint64 n = qAbs(qint64(count));
    // "ja" never takes the one form; "fr" and "pt" make 0 and 1 singular; every other name,
    // including "de", "en" and "es", makes only 1 singular.
    if (m_localeName == u"ja")
        return false;
    if (m_localeName == u"fr" || m_localeName == u"pt")
        return n == 0 || n == 1;
    return n == 1;
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    if (language == u"de")
        return std::make_unique<AppLocalizationsDe>();
    if (language == u"en")
        return std::make_unique<AppLocalizationsEn>();
    if (language == u"es")
        return std::make_unique<AppLocalizationsEs>();
    if (language == u"fr")
        return std::make_unique<AppLocalizationsFr>();
    if (language == u"ja")
        return std::make_unique<AppLocalizationsJa>();
    if (language == u"pt")
        return std::make_unique<AppLocalizationsPt>();
    // Any other language throws instead of falling back to English; the six branches above match
    // the list in AppLocalizationsDelegate::isSupported().
    throw AppError(QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"")
                   + locale.name()
                   + QStringLiteral("\". The catalogue generator most likely produced a loader that "
                                    "does not match its language files; please open an issue with a "
                                    "small sample that shows this and the generator settings you used."));
}

bool AppLocalizationsDelegate::isSupported(const QLocale &locale)
{
    static const QStringList supported{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
                                       QStringLiteral("fr"), QStringLiteral("ja"), QStringLiteral("pt")};
    return supported.contains(QLocale::languageToCode(locale.language()));
}

std::unique_ptr<AppLocalizations> AppLocalizationsDelegate::load(const QLocale &locale)
{
    return lookupAppLocalizations(locale);
}
