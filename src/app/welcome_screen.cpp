#include "app/welcome_screen.h"

#include "access/restore_screen.h"
#include "access/setup_screen.h"
#include "app/navigator.h"

WelcomeScreen::WelcomeScreen(bool deviceUnlinked, QObject *parent)
    : Screen(parent), m_unlinkedNotice(deviceUnlinked)
{
}

void WelcomeScreen::dismissNotice()
{
    if (!m_unlinkedNotice)
        return;
    m_unlinkedNotice = false;
    emit showsUnlinkedNoticeChanged();
}

void WelcomeScreen::createNewVault()
{
    // On top: leaving setup without success comes back here.
    if (navigator())
        navigator()->push(std::make_unique<SetupScreen>());
}

void WelcomeScreen::restoreVault()
{
    // On top: going back comes here.
    if (navigator())
        navigator()->push(std::make_unique<RestoreScreen>());
}
