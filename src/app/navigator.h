#pragma once

#include "app/dialog.h"
#include "app/message_bar.h"
#include "app/screen.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <memory>

// The one stack of screens and the dialogs above them. Screens and dialogs
// are owned here; removing one detaches it at once (isShown() turns false,
// so a late coroutine result is dropped) and deletes it on the next turn of
// the event loop, after the view has let go of it.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the application")
    Q_PROPERTY(QList<QObject *> screens READ screenObjects NOTIFY stackChanged)
    Q_PROPERTY(QList<QObject *> dialogs READ dialogObjects NOTIFY dialogsChanged)
    Q_PROPERTY(QObject *current READ current NOTIFY stackChanged)
    Q_PROPERTY(MessageBar *messageBar READ messageBar CONSTANT)
public:
    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    // Open on top (the screen below stays).
    Screen *push(std::unique_ptr<Screen> screen);
    // Replace `current` (which must be on the stack) by `screen`; screens
    // above `current` go with it.
    Screen *replace(Screen *current, std::unique_ptr<Screen> screen);
    // Remove every screen and dialog, then show `screen` alone.
    Screen *clearAndShow(std::unique_ptr<Screen> screen);
    // Remove `screen` (and what lies above it); the top one when null.
    // The last screen is never removed.
    Q_INVOKABLE void pop(QObject *screen = nullptr);

    // Completes with the dialog's answer, or a null QVariant when it is
    // dismissed or removed by a clear.
    QCoro::Task<QVariant> showDialog(std::unique_ptr<Dialog> dialog);

    template<typename T>
    T *push(std::unique_ptr<T> screen)
    {
        return static_cast<T *>(push(std::unique_ptr<Screen>(std::move(screen))));
    }
    template<typename T>
    T *top() const
    {
        return m_screens.isEmpty() ? nullptr : qobject_cast<T *>(m_screens.last());
    }
    template<typename T>
    T *topDialog() const
    {
        return m_dialogs.isEmpty() ? nullptr : qobject_cast<T *>(m_dialogs.last());
    }

    bool isShown(const QObject *screenOrDialog) const;
    QObject *current() const { return m_screens.isEmpty() ? nullptr : m_screens.last(); }
    const QList<Screen *> &screens() const { return m_screens; }
    const QList<Dialog *> &dialogs() const { return m_dialogs; }
    MessageBar *messageBar() const { return m_messageBar; }

signals:
    // For the view: how the stack changed.
    void pushed(QObject *screen);
    void replaced(QObject *screen, int removedCount);
    void cleared(QObject *screen);
    void popped(int removedCount);
    void stackChanged();
    void dialogsChanged();

private:
    friend class Dialog;
    Screen *adopt(std::unique_ptr<Screen> screen);
    void detach(Screen *screen);
    void closeDialog(Dialog *dialog, const QVariant &answer);
    void clearDialogs();
    QList<QObject *> screenObjects() const;
    QList<QObject *> dialogObjects() const;

    QList<Screen *> m_screens;
    QList<Dialog *> m_dialogs;
    MessageBar *m_messageBar;
};
