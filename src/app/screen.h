#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class Navigator;
class MessageBar;

// A screen's C++ object: state as properties, operations as invokables.
// Owned by the Navigator; its view (a *View.qml) draws it.
class Screen : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QUrl viewUrl READ viewUrl CONSTANT)
public:
    explicit Screen(QObject *parent = nullptr);

    virtual QUrl viewUrl() const = 0;

    // Null until shown, and again once removed.
    Navigator *navigator() const { return m_navigator; }
    bool isShown() const { return m_navigator != nullptr; }
    MessageBar *messageBar() const;

    // Called once, right after the Navigator has shown the screen.
    virtual void onShown() {}

    // The check every coroutine makes after each wait.
    template<typename T>
    static bool stillShown(const QPointer<T> &screen)
    {
        return screen && screen->isShown();
    }

protected:
    static QUrl view(const char *pathInModule);

private:
    friend class Navigator;
    Navigator *m_navigator = nullptr;
};
