#include "app/app_window.h"
#include "app/my_app.h"
#include "common/process_hardening.h"
#include "app/session_lock_watcher.h"
#include "common/diagnostics.h"
#include "l10n/system_language.h"
#include "storage/app_paths.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(QuarnelVaultPlugin)

int main(int argc, char *argv[])
{
    // The one argument understood, for packagers and bug reports; it needs
    // no display. Everything else is ignored, as before.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("quarnel-vault %s\n", QUARNEL_VERSION);
        return 0;
    }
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

    // The system's language now and whenever the system changes it.
    SystemLanguage language;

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
