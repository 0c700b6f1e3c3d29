/*
 * Reaches the message bar through the navigator, null while not shown, and builds view URLs under
 * the module's resource prefix.
 */
#include "app/screen.h"

#include "app/navigator.h"

Screen::Screen(QObject *parent)
    : QObject(parent)
{
}

MessageBar *Screen::messageBar() const
{
    return m_navigator ? m_navigator->messageBar() : nullptr;
}

QUrl Screen::view(const char *pathInModule)
{
    return QUrl(QStringLiteral("qrc:/QuarnelVault/") + QLatin1String(pathInModule));
}
