/*
 * Builds the main window: the text catalogue is registered once, the masked-field accessibility
 * factory goes in, AppWindow.qml is loaded with the app object as its initial property, and the
 * window is then handed to the app and to the vault-close cleanup. The order is part of the
 * contract: the masked-field factory must precede any field, and the unavailable-control factory
 * is installed only after the window has loaded. showCentred() then sizes, places and shows it.
 */
#include "app/app_window.h"

#include "app/masked_field_accessibility.h"
#include "app/my_app.h"
#include "app/unavailable_control_accessible.h"
#include "app/vault_close_cleanup.h"
#include "common/diagnostics.h"
#include "l10n/app_localizations.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QtQml/qqml.h>

void registerQmlSingletons()
{
    // Process-wide flag: only the first call registers; every later call returns at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Views read the current catalogue; it stays owned by C++.
    qmlRegisterSingletonType<AppLocalizations>(
        "QuarnelVault", 1, 0, "AppLocalizations", [](QQmlEngine *, QJSEngine *) -> QObject * {
            AppLocalizations *texts = AppLocalizations::of();
            // Without C++ ownership the QML engine would take the returned catalogue as its own
            // and could delete it.
            QJSEngine::setObjectOwnership(texts, QJSEngine::CppOwnership);
            return texts;
        });
}

QQuickWindow *createAppWindow(QQmlEngine &engine, MyApp *app)
{
    registerQmlSingletons();
    // Before any field exists: an accessible interface, once made, is kept.
    installMaskedFieldAccessibility();
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/QuarnelVault/app/AppWindow.qml")));
    // The root receives `app` as an initial property, so its bindings see it from creation on
    // rather than after a later assignment.
    QObject *object = component.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app)}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    // Both a load error and a root that is not a window end here; whatever object was made is
    // deleted, since nothing else owns it.
    if (!window) {
        writeDiagnosticLine(QStringLiteral("The main window could not be created: ") + component.errorString());
        delete object;
        return nullptr;
    }
    app->watchWindow(window);
    cleanUpSecretsWhenVaultCloses(&engine);
    // After Qt Quick's own accessibility factory, so this one is asked first.
    installUnavailableControlAccessible();
    return window;
}

void showCentred(QQuickWindow *window)
{
    window->resize(400, 700);
    // The window's own screen is preferred, else the primary one; with neither, it is shown where
    // the platform puts it. E.g. an available area of 1920 x 1040 at 0,0 centres at 960,520, so
    // the top-left goes to 760,170.
    if (QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->requestActivate();
}
