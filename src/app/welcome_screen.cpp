#include "app/welcome_screen.h"

#include "app/navigator.h"

void WelcomeScreen::createNewVault()
{
}

void WelcomeScreen::restoreVault()
{
}
