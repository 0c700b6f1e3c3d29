// The shown screens follow the system's language while the program runs:
// when the system reports a locale change, the language is resolved again
// and every text on screen, those composed in C++ included, changes at once.
// The system's change is played by setting the default locale and sending
// the change event, as the platform does.

#include "app/app_window_driver.h"
#include "app/view_checks.h"
#include "storage/database_test_support.h"

#include "app/auto_lock_service.h"
#include "l10n/app_localizations.h"
#include "l10n/system_language.h"
#include "settings/settings_screen.h"
#include "vault/home_page.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQuickStyle>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

using namespace ViewChecks;

namespace {

void systemSpeaks(const QLocale &locale)
{
    QLocale::setDefault(locale);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

// The texts of one screen that must all be shown, in the given language.
QStringList textsOf(const QString &screen, const QString &language)
{
    const std::unique_ptr<AppLocalizations> t = lookupAppLocalizations(QLocale(language));
    if (screen == QLatin1String("home"))
        return {t->homeScreenTitle(), t->searchBySiteHint(), t->categoryFilterAll(), t->homePasswordsSubtitle(0, 0),
                t->noPasswordsSaved()};
    return {t->settingsButtonTooltip(), t->settingsLockApp(),   t->settingsLockAppSubtitle(),
            t->settingsManageCategories(), t->settingsAutoLock(), t->settingsAutoLockSubtitleAfter(5),
            t->settingsCloseAndResetVault()};
}

QStringList missingTexts(QQuickItem *root, const QStringList &texts)
{
    QStringList missing;
    for (const QString &text : texts)
        if (!shownText(root, text))
            missing << text;
    return missing;
}

} // namespace

class TestLanguageFollowsSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        await(db().closeAndDeleteDatabase());
    }

    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AutoLockService::instance().resetForTests();
    }

    void shownTextsFollowTheSystem_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("home") << QStringLiteral("home");
        QTest::newRow("settings") << QStringLiteral("settings");
    }

    // English, then Spanish as spoken in Mexico, then Brazilian Portuguese,
    // which the program does not speak: back to English.
    void shownTextsFollowTheSystem()
    {
        QFETCH(QString, screen);
        SystemLanguage language;
        QCOMPARE(language.language(), QStringLiteral("en"));

        const VaultKey key = randomVaultKey();
        AppWindowDriver w(true);
        auto *home = static_cast<MyHomePage *>(w.nav().clearAndShow(std::make_unique<MyHomePage>(key)));
        QVERIFY(w.exposed());
        QVERIFY(QTest::qWaitFor([&] { return !home->isLoading(); }, 10'000));
        if (screen == QLatin1String("settings")) {
            w.nav().push(std::make_unique<SettingsScreen>(key));
            QVERIFY(w.waitItem(QStringLiteral("closeVaultRow")));
        }
        QQuickItem *root = w.window->contentItem();
        const auto shows = [&](const QString &code) {
            return QTest::qWaitFor([&] { return missingTexts(root, textsOf(screen, code)).isEmpty(); });
        };
        QVERIFY2(shows(QStringLiteral("en")),
                 qPrintable("not shown: " + missingTexts(root, textsOf(screen, QStringLiteral("en"))).join(" | ")));

        systemSpeaks(QLocale(QLocale::Spanish, QLocale::Mexico));
        QCOMPARE(language.language(), QStringLiteral("es"));
        QCOMPARE(AppLocalizations::of()->localeName(), QStringLiteral("es"));
        QVERIFY2(shows(QStringLiteral("es")),
                 qPrintable("not shown: " + missingTexts(root, textsOf(screen, QStringLiteral("es"))).join(" | ")));

        systemSpeaks(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(language.language(), QStringLiteral("en"));
        QVERIFY2(shows(QStringLiteral("en")),
                 qPrintable("not shown: " + missingTexts(root, textsOf(screen, QStringLiteral("en"))).join(" | ")));
    }
};

QTEST_MAIN(TestLanguageFollowsSystem)
#include "tst_language_follows_system.moc"
