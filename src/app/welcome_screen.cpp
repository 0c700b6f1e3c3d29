#include "app/welcome_screen.h"

#include "access/restore_screen.h"
#include "access/setup_screen.h"
#include "app/navigator.h"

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
