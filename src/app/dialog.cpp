/*
 * Base of every dialog object: Navigator sets the navigator pointer and answer promise while it is
 * shown, and done() hands the answer back through it.
 */
#include "app/dialog.h"

#include "app/navigator.h"

#include <QPromise>

Dialog::Dialog(QObject *parent)
    : QObject(parent)
{
}

Dialog::~Dialog()
{
    // A dialog deleted while still awaited must not leave its caller hanging.
    if (m_answer) {
        // An empty QVariant is the same answer a dismissal gives, so awaiting callers see deletion
        // as "nothing".
        m_answer->addResult(QVariant());
        m_answer->finish();
    }
}

MessageBar *Dialog::messageBar() const
{
    return m_navigator ? m_navigator->messageBar() : nullptr;
}

void Dialog::done(const QVariant &answer)
{
    // While not shown (no navigator), done() does nothing.
    if (m_navigator)
        m_navigator->closeDialog(this, answer);
}

void Dialog::dismiss()
{
    if (dismissible())
        done(QVariant());
}

QUrl Dialog::view(const char *pathInModule)
{
    return QUrl(QStringLiteral("qrc:/QuarnelVault/") + QLatin1String(pathInModule));
}
