#pragma once

// The application's real window, driven as a user would: items are found by
// objectName among those shown, keys go to the window, and the focus is read
// back as the objectName of the control that holds it.

#include "app/app_window.h"
#include "app/my_app.h"
#include "app/navigator.h"
#include "app/quick_item_search.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// Every warning the QML engine prints while a test runs: a view that fails
// to load or to bind says so only there.
class QmlWarnings
{
public:
    static void record()
    {
        list().clear();
        previous() = qInstallMessageHandler(&QmlWarnings::handle);
    }
    static QStringList &list()
    {
        static QStringList warnings;
        return warnings;
    }

private:
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const QLatin1String category(context.category ? context.category : "");
        const bool fromQml = message.contains(QLatin1String("qrc:/")) || category.startsWith(QLatin1String("qml"))
                             || category.startsWith(QLatin1String("js"));
        if (type != QtDebugMsg && type != QtInfoMsg && fromQml)
            list().append(message);
        if (previous())
            previous()(type, context, message);
    }
};

class AppWindowDriver
{
public:
    explicit AppWindowDriver(bool isSetupComplete = false)
        : app(isSetupComplete)
    {
        app.start();
        window.reset(createAppWindow(engine, &app));
        if (window) {
            window->show();
            window->requestActivate();
        }
    }
    ~AppWindowDriver() { window.reset(); }

    bool exposed() { return window && QTest::qWaitForWindowExposed(window.get()); }
    Navigator &nav() { return *app.navigator(); }

    // The one shown item with this name (popups included), or null when none
    // or several are shown.
    QQuickItem *item(const QString &name) const
    {
        QList<QQuickItem *> found;
        collect(window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem(),
                name, found);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // Waits for the item to show, then for an opening transition to end.
    QQuickItem *waitItem(const QString &name)
    {
        if (!QTest::qWaitFor([&] { return item(name) != nullptr; }, 10'000))
            return nullptr;
        QTest::qWait(300);
        return item(name);
    }
    bool waitGone(const QString &name)
    {
        return QTest::qWaitFor([&] { return item(name) == nullptr; }, 10'000);
    }
    // The objectName of the control that has the keyboard focus (a field's
    // inner parts report the field).
    QString focusName() const { return QuickItemSearch::focusName(window.get()); }
    bool waitFocus(const QString &name)
    {
        return QTest::qWaitFor([&] { return focusName() == name; }, 5000);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), key, modifiers);
    }
    // ASCII only: QTest types one Latin-1 key at a time.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }

    MyApp app;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

private:
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
    {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        if (item->objectName() == name)
            found.append(item);
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            collect(child, name, found);
    }
};
