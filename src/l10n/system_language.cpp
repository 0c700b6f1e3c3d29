/*
 * Keeps the program in the system's preferred language. The constructor resolves it at once and
 * then filters the application's events. Each LocaleChange reruns follow(), which acts only when
 * the resolved language differs from the one already held. Acting means pointing the catalogue at
 * the new language and swapping the installed Qt translators; the destructor removes any that are
 * still installed.
 */
#include "l10n/system_language.h"

#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>

SystemLanguage::SystemLanguage(QObject *parent)
    : QObject(parent)
{
    // The language is resolved even when there is no application object yet; in that case no
    // filter is installed and later locale changes go unseen.
    follow();
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

SystemLanguage::~SystemLanguage()
{
    for (const std::unique_ptr<QTranslator> &texts : m_qtTexts)
        QCoreApplication::removeTranslator(texts.get());
}

QStringList SystemLanguage::preferredLocales()
{
    return QLocale().uiLanguages();
}

bool SystemLanguage::eventFilter(QObject *watched, QEvent *event)
{
    // The change reaches the application and each window: the first one
    // switches, the others find the language already spoken.
    if (event->type() == QEvent::LocaleChange)
        follow();
    return QObject::eventFilter(watched, event);
}

void SystemLanguage::follow()
{
    const QString language = AppLocalizations::resolveLanguage(preferredLocales());
    if (language == m_language)
        return;
    m_language = language;
    // Our catalogue first, then Qt's own texts for its standard controls.
    AppLocalizations::setCurrent(lookupAppLocalizations(QLocale(language)));
    // The old translators leave the application before clear() destroys them, so the application
    // never holds a pointer to a deleted translator.
    for (const std::unique_ptr<QTranslator> &texts : m_qtTexts)
        QCoreApplication::removeTranslator(texts.get());
    m_qtTexts.clear();
    for (const QString &module : {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")}) {
        auto texts = std::make_unique<QTranslator>();
        // A module with no file for this language is skipped, and so is one the application
        // refuses to install; only installed translators are kept, so removal touches only those.
        if (texts->load(QLocale(language), module, QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(texts.get()))
            m_qtTexts.push_back(std::move(texts));
    }
}
