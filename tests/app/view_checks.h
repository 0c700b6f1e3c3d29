#pragma once

// Checks on what a view really draws, shared by the view tests.

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdlib>

namespace ViewChecks {

// Shown to the eye: visible, in a window, of some size, and not faded out.
inline bool shownToTheEye(QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->window() || item->width() <= 0 || item->height() <= 0)
        return false;
    qreal opacity = 1;
    for (QQuickItem *at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    return opacity > 0.5;
}

// A text item drawn inside `root` (root itself excluded) that reads `text`.
inline QQuickItem *shownText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->inherits("QQuickText") && child->property("text").toString() == text && shownToTheEye(child))
            return child;
        if (QQuickItem *found = shownText(child, text))
            return found;
    }
    return nullptr;
}

// True when a field shows its label clear above the line where text is typed.
inline bool labelShownAboveText(QQuickItem *field, const QString &label)
{
    QQuickItem *shown = shownText(field, label);
    if (!shown)
        return false;
    const qreal labelBottom = shown->mapToScene(QPointF(0, shown->height())).y();
    const qreal textTop = field->mapToScene(QPointF(0, field->property("topPadding").toReal())).y();
    return labelBottom <= textTop + 1;
}

inline QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Pixels that change strongly between two grabs of the same area.
inline int stronglyChangedPixels(const QImage &before, const QImage &after)
{
    int changed = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            const int delta = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                        std::abs(a.blue() - b.blue())});
            if (delta >= 96)
                ++changed;
        }
    return changed;
}

} // namespace ViewChecks
