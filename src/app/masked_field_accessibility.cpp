/*
 * Gives Qt Quick text inputs that have a masked property an accessible interface that tells
 * bullets instead of the typed text while masked. A factory installed with QAccessible asks the
 * factories before it for the field's usual interface, keeps only its id, and wraps it. Most calls
 * are forwarded through that id; the value text, the text interface's text, the role, the password
 * state and the text attributes are answered here. A per-thread flag keeps the factory from
 * answering its own inner query.
 */
#include "app/masked_field_accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>

#include <algorithm>

namespace {

bool isMaskableField(const QObject *object)
{
    // Both checks must pass: a text input without a masked property keeps Qt's own interface.
    return object != nullptr && object->inherits("QQuickTextInput")
           && object->metaObject()->indexOfProperty("masked") >= 0;
}

bool isMasked(const QObject *object)
{
    return isMaskableField(object) && object->property("masked").toBool();
}

QChar bulletOf(const QObject *field)
{
    const QString character = field->property("passwordCharacter").toString();
    // The field's first password character is used, or U+2022 (a bullet) when it has none.
    return character.isEmpty() ? QChar(0x2022) : character.front();
}

// What may be told of the field's text: the text itself once the user has
// revealed it (it is on the screen then), else one bullet per character.
// The masked form is built from the length alone, without reading the text.
QString tellableText(const QObject *field)
{
    if (!isMasked(field))
        return field->property("text").toString();
    // E.g. a masked field of length 5 with passwordCharacter '*' is told as five stars.
    return QString(field->property("length").toInt(), bulletOf(field));
}

// Qt Quick's own interface for the field does everything but tell the text:
// names, states, geometry, children, actions and the caret all come from
// it. It is looked up by id on every use, so an interface Qt has already
// dropped is never touched.
class MaskedFieldAccessible : public QAccessibleInterface, public QAccessibleTextInterface
{
public:
    explicit MaskedFieldAccessible(QAccessibleInterface *qtInterface)
        : m_qtId(QAccessible::uniqueId(qtInterface))
    {
    }
    // The wrapped Qt interface lives as long as this wrapper and is deleted with it, through its
    // id.
    ~MaskedFieldAccessible() override { QAccessible::deleteAccessibleInterface(m_qtId); }

    bool isValid() const override { return qt() != nullptr && qt()->isValid(); }
    QObject *object() const override { return qt() ? qt()->object() : nullptr; }
    QWindow *window() const override { return qt() ? qt()->window() : nullptr; }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return qt() ? qt()->relations(match) : QList<QPair<QAccessibleInterface *, QAccessible::Relation>>();
    }
    QAccessibleInterface *focusChild() const override { return qt() ? qt()->focusChild() : nullptr; }
    QAccessibleInterface *childAt(int x, int y) const override { return qt() ? qt()->childAt(x, y) : nullptr; }
    QAccessibleInterface *parent() const override { return qt() ? qt()->parent() : nullptr; }
    QAccessibleInterface *child(int index) const override { return qt() ? qt()->child(index) : nullptr; }
    int childCount() const override { return qt() ? qt()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return qt() ? qt()->indexOfChild(child) : -1;
    }

    QString text(QAccessible::Text type) const override
    {
        // Value is the one text kind rewritten; name, description and the rest come from Qt's
        // interface.
        if (type == QAccessible::Value)
            return object() ? tellableText(object()) : QString();
        return qt() ? qt()->text(type) : QString();
    }
    void setText(QAccessible::Text type, const QString &text) override
    {
        if (qt())
            qt()->setText(type, text);
    }
    QRect rect() const override { return qt() ? qt()->rect() : QRect(); }
    // A fixed role, the same whether the field is masked or revealed.
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override
    {
        QAccessible::State state = qt() ? qt()->state() : QAccessible::State();
        // passwordEdit follows masked on each query, so revealing the field clears it the next
        // time state is read.
        if (isMasked(object()))
            state.passwordEdit = true;
        return state;
    }
    QColor foregroundColor() const override { return qt() ? qt()->foregroundColor() : QColor(); }
    QColor backgroundColor() const override { return qt() ? qt()->backgroundColor() : QColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interface is this object, so text reads go through the masking below; every
        // other interface type is Qt's.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return qt() ? qt()->interface_cast(type) : nullptr;
    }

    // Text: the tellable text only. Word and line boundaries come from the
    // base class, which works on text(); caret and selection are positions.
    QString text(int startOffset, int endOffset) const override
    {
        const QString told = object() ? tellableText(object()) : QString();
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, told.size());
        // A negative end means up to the end; the start is clamped first so the end is never
        // before it. E.g. masked length 4 with offsets 1 and -1 gives three bullets.
        const qsizetype end = endOffset < 0 ? told.size() : std::clamp<qsizetype>(endOffset, start, told.size());
        return told.mid(start, end - start);
    }
    // Taken from length rather than the text, so it matches the number of bullets told.
    int characterCount() const override { return object() ? object()->property("length").toInt() : 0; }
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (QAccessibleTextInterface *t = qtText())
            t->selection(index, startOffset, endOffset);
    }
    int selectionCount() const override { return qtText() ? qtText()->selectionCount() : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        if (QAccessibleTextInterface *t = qtText())
            t->addSelection(startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (QAccessibleTextInterface *t = qtText())
            t->removeSelection(index);
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (QAccessibleTextInterface *t = qtText())
            t->setSelection(index, startOffset, endOffset);
    }
    int cursorPosition() const override { return qtText() ? qtText()->cursorPosition() : 0; }
    void setCursorPosition(int position) override
    {
        if (QAccessibleTextInterface *t = qtText())
            t->setCursorPosition(position);
    }
    QRect characterRect(int offset) const override { return qtText() ? qtText()->characterRect(offset) : QRect(); }
    int offsetAtPoint(const QPoint &point) const override { return qtText() ? qtText()->offsetAtPoint(point) : -1; }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        if (QAccessibleTextInterface *t = qtText())
            t->scrollToSubstring(startIndex, endIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        // No text attributes are reported; one empty run spans the whole text.
        Q_UNUSED(offset);
        return QString();
    }

private:
    // Looked up on every call; null once Qt has dropped its interface, which each caller checks
    // before use.
    QAccessibleInterface *qt() const { return QAccessible::accessibleInterface(m_qtId); }
    QAccessibleTextInterface *qtText() const { return qt() ? qt()->textInterface() : nullptr; }

    QAccessible::Id m_qtId;
};

// Per thread, set only around the inner query, so the nested call for the same object returns null
// and an earlier factory answers.
thread_local bool t_askingQt = false;

QAccessibleInterface *maskedFieldFactory(const QString &, QObject *object)
{
    if (t_askingQt || !isMaskableField(object))
        return nullptr;
    // Qt's interface for the field, made by the factories installed before
    // this one (this one declines while asked from here).
    t_askingQt = true;
    // Re-enters the factory chain; this factory declines because of the flag, so another factory
    // supplies Qt's interface.
    QAccessibleInterface *qtInterface = QAccessible::queryAccessibleInterface(object);
    t_askingQt = false;
    // With nothing to wrap, this factory declines as well.
    if (qtInterface == nullptr)
        return nullptr;
    return new MaskedFieldAccessible(qtInterface);
}

} // namespace

void installMaskedFieldAccessibility()
{
    static bool installed = false;
    // Only the first call installs the factory; later calls return at once.
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(maskedFieldFactory);
}
