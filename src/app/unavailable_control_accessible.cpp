/*
 * Gives Qt Quick items whose type declares an accessibleUnavailable property their own accessible
 * interface: a leaf button whose name, description and disabled state come from the item's
 * properties. For any other object the factory returns null, leaving it to the other installed
 * factories. The parent walks up to the nearest control or the window, and the press action
 * invokes the item's clicked.
 */
#include "app/unavailable_control_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

class UnavailableControlAccessible : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit UnavailableControlAccessible(QQuickItem *item)
        : QAccessibleObject(item)
    {
    }

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    QWindow *window() const override { return item() ? item()->window() : nullptr; }

    // The nearest control above it, as Qt Quick's own tree places a control.
    QAccessibleInterface *parent() const override
    {
        if (!item())
            return nullptr;
        QQuickWindow *window = item()->window();
        for (QQuickItem *above = item()->parentItem(); above; above = above->parentItem()) {
            // Reaching the window's content item means no control lies between, so the window
            // itself is the parent.
            if (window && above == window->contentItem())
                return QAccessible::queryAccessibleInterface(window);
            // Matched by class name, so any subclass of QQuickControl counts.
            if (above->inherits("QQuickControl"))
                return QAccessible::queryAccessibleInterface(above);
        }
        // An item with no control above it and not under the content item falls back to the
        // window, or null without one.
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (!item())
            return QString();
        // Only Name and Description are answered; other kinds, such as Value, give empty text.
        if (kind == QAccessible::Name)
            return item()->property("accessibleName").toString();
        if (kind == QAccessible::Description)
            return item()->property("accessibleDescription").toString();
        return QString();
    }

    QRect rect() const override
    {
        if (!item() || !item()->window() || !item()->isVisible())
            return QRect();
        // Scene coordinates mapped through the window to the screen, size kept: a 100x40 item at
        // scene (10,20) in a window at (200,300) gives (210,320,100,40).
        const QRectF scene = item()->mapRectToScene(item()->boundingRect());
        return QRect(item()->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!item()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !item()->isVisible() || !item()->window() || !item()->window()->isVisible();
        state.focusable = item()->activeFocusOnTab() && item()->isEnabled();
        state.focused = item()->hasActiveFocus();
        // Unavailable reports disabled while focusable stays true, since it doesn't touch
        // isEnabled(), so Tab still reaches it.
        state.disabled = !item()->isEnabled() || item()->property("accessibleUnavailable").toBool();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return QAccessibleObject::interface_cast(type);
    }

    // A press does what a click does (for this kind of control: say why
    // it cannot act).
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Works while only unavailable, because that doesn't disable the item; a truly disabled
        // item ignores the press.
        if (name == pressAction() && item() && item()->isEnabled())
            QMetaObject::invokeMethod(item(), "clicked");
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *unavailableControlFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    // Checked on the meta-object, so the property must be declared on the type; a dynamic property
    // set at run time would not match.
    if (item && item->metaObject()->indexOfProperty("accessibleUnavailable") >= 0)
        return new UnavailableControlAccessible(item);
    return nullptr;
}

} // namespace

void installUnavailableControlAccessible()
{
    // A function-local static runs the lambda once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(&unavailableControlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
