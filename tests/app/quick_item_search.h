#pragma once

// Finding the items of a Qt Quick window as a user sees them: by
// objectName, among those actually shown.

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace QuickItemSearch {

// Every item named `name` at or below `item`, shown or not.
inline void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

// Shown: in a window, visible, and neither it nor any item above it fully
// transparent (a page fading out is not shown).
inline bool reallyVisible(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    return item->window() != nullptr;
}

// The one shown item with this name, or null when none or several are shown.
inline QQuickItem *find(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> found;
    collect(window->contentItem(), name, found);
    QQuickItem *visible = nullptr;
    for (QQuickItem *item : std::as_const(found)) {
        if (!reallyVisible(item))
            continue;
        if (visible)
            return nullptr; // ambiguous
        visible = item;
    }
    return visible;
}

// The objectName of the control holding the keyboard focus (a field's inner
// parts report the field).
inline QString focusName(const QQuickWindow *window)
{
    QQuickItem *focused = window->activeFocusItem();
    while (focused && focused->objectName().isEmpty())
        focused = focused->parentItem();
    return focused ? focused->objectName() : QString();
}

} // namespace QuickItemSearch
