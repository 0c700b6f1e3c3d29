#include "l10n/system_language.h"

#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>

SystemLanguage::SystemLanguage(QObject *parent)
    : QObject(parent)
{
    follow();
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

SystemLanguage::~SystemLanguage()
{
    if (m_qtTextsInstalled)
        QCoreApplication::removeTranslator(&m_qtTexts);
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
    if (m_qtTextsInstalled) {
        QCoreApplication::removeTranslator(&m_qtTexts);
        m_qtTextsInstalled = false;
    }
    if (m_qtTexts.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_qtTextsInstalled = QCoreApplication::installTranslator(&m_qtTexts);
}
