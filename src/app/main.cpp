#include "app/app_window.h"
#include "app/my_app.h"
#include "app/process_hardening.h"
#include "app/session_lock_watcher.h"
#include "common/diagnostics.h"
#include "l10n/app_localizations.h"
#include "storage/app_paths.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

int main(int argc, char *argv[])
{
#ifdef NDEBUG
    // Before anything secret exists. Debug builds keep core dumps for
    // developers.
    if (!hardenProcess())
        writeDiagnosticLine(QStringLiteral("Core dumps could not be turned off"));
#endif
    // A widget application: the file dialogs are Qt Widgets' own.
    QApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quarnel-vault"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quarnel Vault"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUARNEL_VERSION));
    // Matches the installed desktop entry, so menus and task bars show our
    // name and icon for this window.
    QGuiApplication::setDesktopFileName(QStringLiteral("quarnel-vault"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quarnel-vault.svg")));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // Our catalogue first, then Qt's own texts for its standard controls.
    const QString language = AppLocalizations::resolveLanguage(QLocale::system().uiLanguages());
    AppLocalizations::setCurrent(lookupAppLocalizations(QLocale(language)));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QGuiApplication::installTranslator(&qtTexts);

    if (const std::optional<QString> linked = symlinkedDataFile()) {
        writeDiagnosticLine(symlinkRefusal(*linked));
        return 1;
    }

    const bool isSetupComplete =
        SettingsStore::instance().getBool(QLatin1String(SettingsKeys::isSetupComplete)).value_or(false);

    MyApp app(isSetupComplete);
    app.start();
    SessionLockWatcher sessionLock;
    sessionLock.start();

    QQmlApplicationEngine engine;
    QQuickWindow *window = createAppWindow(engine, &app);
    if (!window)
        return 1;
    showCentred(window);
    const int code = QGuiApplication::exec();
    delete window;
    return code;
}
