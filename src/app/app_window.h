#pragma once

#include <QString>

class MyApp;
class QQmlEngine;
class QQuickWindow;

// Registers what views read by name (the text catalogue), once per process.
void registerQmlSingletons();
// Creates the main window for `app` in `engine` (not yet shown); null and a
// diagnostic line when the view fails to load.
QQuickWindow *createAppWindow(QQmlEngine &engine, MyApp *app);
// Size 400 x 700, centred on its screen, shown and focused.
void showCentred(QQuickWindow *window);
