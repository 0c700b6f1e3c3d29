#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

template<typename T>
class QPromise;
class Navigator;
class MessageBar;

// A dialog's C++ object, shown above the screens by Navigator::showDialog,
// which completes with the answer given to done(), or with nothing when the
// dialog is dismissed or removed (a lock clears every dialog).
class Dialog : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QUrl viewUrl READ viewUrl CONSTANT)
    Q_PROPERTY(bool dismissible READ dismissible CONSTANT)
public:
    explicit Dialog(QObject *parent = nullptr);
    ~Dialog() override;

    virtual QUrl viewUrl() const = 0;
    // Whether Escape or a press outside closes it (answering nothing).
    virtual bool dismissible() const { return true; }

    Navigator *navigator() const { return m_navigator; }
    bool isShown() const { return m_navigator != nullptr; }
    MessageBar *messageBar() const;

    // Closes the dialog with this answer.
    Q_INVOKABLE void done(const QVariant &answer = QVariant());
    // Escape / outside press; ignored unless dismissible.
    Q_INVOKABLE void dismiss();

    template<typename T>
    static bool stillShown(const QPointer<T> &dialog)
    {
        return dialog && dialog->isShown();
    }

protected:
    static QUrl view(const char *pathInModule);

private:
    friend class Navigator;
    Navigator *m_navigator = nullptr;
    std::shared_ptr<QPromise<QVariant>> m_answer;
};
