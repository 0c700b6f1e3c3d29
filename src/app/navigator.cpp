/*
 * Keeps the screen stack and dialog list and owns each object added, through adopt(), which
 * parents it and sets its back-pointer. Removals go through detach() or closeDialog(), which clear
 * the back-pointer at once, so isShown() turns false, and defer the delete. Each stack change
 * emits one specific signal for the view, then stackChanged, then calls the new screen's
 * onShown().
 */
#include "app/navigator.h"

#include <QFuture>
#include <QPromise>
#include <QTimer>
#include <QCoroFuture>
#include <utility>

Navigator::Navigator(QObject *parent)
    : QObject(parent)
    , m_messageBar(new MessageBar(this))
{
}

Navigator::~Navigator()
{
    // Dialogs first, so their pending answers finish as null; screens are then deleted directly,
    // with back-pointers cleared first.
    clearDialogs();
    for (Screen *screen : std::as_const(m_screens))
        screen->m_navigator = nullptr;
    qDeleteAll(m_screens);
}

Screen *Navigator::adopt(std::unique_ptr<Screen> screen)
{
    Screen *raw = screen.release();
    raw->setParent(this);
    raw->m_navigator = this;
    return raw;
}

void Navigator::detach(Screen *screen)
{
    screen->m_navigator = nullptr;
    screen->deleteLater();
}

Screen *Navigator::push(std::unique_ptr<Screen> screen)
{
    Screen *raw = adopt(std::move(screen));
    m_screens.append(raw);
    emit pushed(raw);
    emit stackChanged();
    raw->onShown();
    return raw;
}

Screen *Navigator::replace(Screen *current, std::unique_ptr<Screen> screen)
{
    const qsizetype index = m_screens.indexOf(current);
    if (index < 0)
        return nullptr; // already removed (e.g. by a lock): nothing to replace
    // Counts current and every screen above it: with 4 screens and current at index 1, removed is
    // 3.
    const int removed = int(m_screens.size() - index);
    while (m_screens.size() > index)
        detach(m_screens.takeLast());
    Screen *raw = adopt(std::move(screen));
    m_screens.append(raw);
    emit replaced(raw, removed);
    emit stackChanged();
    raw->onShown();
    return raw;
}

Screen *Navigator::clearAndShow(std::unique_ptr<Screen> screen)
{
    clearDialogs();
    // Takes the old list, leaving m_screens empty so the new screen is alone when cleared is
    // emitted.
    const QList<Screen *> removed = std::exchange(m_screens, {});
    Screen *raw = adopt(std::move(screen));
    m_screens.append(raw);
    emit cleared(raw);
    // Only now, once the views have let go of them: a view deleted after its
    // screen would evaluate its bindings once more against nothing.
    for (auto it = removed.crbegin(); it != removed.crend(); ++it)
        detach(*it);
    emit stackChanged();
    raw->onShown();
    return raw;
}

void Navigator::pop(QObject *screen)
{
    // A null argument means the top screen; a screen not on the stack gives -1.
    qsizetype index = screen ? m_screens.indexOf(static_cast<Screen *>(screen)) : m_screens.size() - 1;
    if (index < 1)
        return; // unknown, or the root screen: keep it
    const int removed = int(m_screens.size() - index);
    while (m_screens.size() > index)
        detach(m_screens.takeLast());
    emit popped(removed);
    emit stackChanged();
}

QCoro::Task<QVariant> Navigator::showDialog(std::unique_ptr<Dialog> dialog)
{
    // Shared so the dialog can hold the promise while this coroutine waits on its future.
    auto answer = std::make_shared<QPromise<QVariant>>();
    answer->start();
    QFuture<QVariant> future = answer->future();
    Dialog *raw = dialog.release();
    raw->setParent(this);
    raw->m_navigator = this;
    raw->m_answer = answer;
    m_dialogs.append(raw);
    emit dialogsChanged();
    // Suspends until closeDialog() adds a result and finishes the promise.
    const QVariant result = co_await future;
    co_return result;
}

void Navigator::closeDialog(Dialog *dialog, const QVariant &answer)
{
    // removeOne() failing means the dialog was already closed, so a second close does nothing.
    if (!m_dialogs.removeOne(dialog))
        return;
    dialog->m_navigator = nullptr;
    // The promise is taken out of the dialog and given its result only after the dialog has left
    // the list and been scheduled for deletion.
    auto promise = std::move(dialog->m_answer);
    emit dialogsChanged();
    dialog->deleteLater();
    if (promise) {
        promise->addResult(answer);
        promise->finish();
    }
}

void Navigator::clearDialogs()
{
    // Closes from the top down; each call removes one entry, so the loop ends.
    while (!m_dialogs.isEmpty())
        closeDialog(m_dialogs.last(), QVariant());
}

bool Navigator::isShown(const QObject *screenOrDialog) const
{
    for (const Screen *s : m_screens)
        if (s == screenOrDialog)
            return true;
    for (const Dialog *d : m_dialogs)
        if (d == screenOrDialog)
            return true;
    return false;
}

QList<QObject *> Navigator::screenObjects() const
{
    return QList<QObject *>(m_screens.cbegin(), m_screens.cend());
}

QList<QObject *> Navigator::dialogObjects() const
{
    return QList<QObject *>(m_dialogs.cbegin(), m_dialogs.cend());
}
