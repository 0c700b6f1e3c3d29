#include "app/first_screen.h"

#include "app/activity_hook.h"
#include "app/auto_lock_service.h"
#include "app/navigator.h"
#include "app/welcome_screen.h"

std::unique_ptr<Screen> createFirstScreen(bool isSetupComplete)
{
    Q_UNUSED(isSetupComplete);
    return std::make_unique<WelcomeScreen>();
}

void initializeNavigatorServices(Navigator *navigator, ActivityHook *activityHook)
{
    AutoLockService &autoLock = AutoLockService::instance();
    autoLock.initialize(navigator);
    QObject::connect(activityHook, &ActivityHook::activity, &autoLock, &AutoLockService::resetTimer);
}
