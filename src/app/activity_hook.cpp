#include "app/activity_hook.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

ActivityHook::ActivityHook(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ActivityHook::~ActivityHook()
{
    if (auto *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ActivityHook::eventFilter(QObject *watched, QEvent *event)
{
    // Input reaches the window first and is then handed to items; looking
    // at windows only counts each user action once.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::KeyPress:
        emit activity();
        break;
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
            emit activity();
        break;
    default:
        break;
    }
    return false;
}
