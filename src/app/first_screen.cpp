/*
 * Picks the entry screen and wires one navigator to the process-wide auto-lock service. The
 * service's lock requests for this navigator close the vault onto a new unlock screen, and each
 * reported user activity restarts the idle timer.
 */
#include "app/first_screen.h"

#include "access/login_screen.h"
#include "access/navigator_biometric_prompt.h"
#include "app/activity_hook.h"
#include "app/auto_lock_service.h"
#include "app/navigator.h"
#include "app/welcome_screen.h"

std::unique_ptr<Screen> createFirstScreen(bool isSetupComplete)
{
    if (isSetupComplete)
        return std::make_unique<LoginScreen>();
    return std::make_unique<WelcomeScreen>();
}

void attachAutoLock(Navigator *navigator)
{
    AutoLockService &autoLock = AutoLockService::instance();
    // Ends with the navigator; only the navigator the service holds is
    // cleared.
    QObject::connect(&autoLock, &AutoLockService::lockRequested, navigator, [navigator](Navigator *target) {
        if (target == navigator)
            AutoLockService::instance().closeVault(navigator, createFirstScreen(true));
    });
    // initialize() also restarts the timer, which stays off until a vault is opened.
    autoLock.initialize(navigator);
}

void initializeNavigatorServices(Navigator *navigator, ActivityHook *activityHook)
{
    AutoLockService &autoLock = AutoLockService::instance();
    attachAutoLock(navigator);
    // Each press, pressed-pointer move or key anywhere in the app restarts the idle period.
    QObject::connect(activityHook, &ActivityHook::activity, &autoLock, &AutoLockService::resetTimer);
    // Fingerprint requests show their prompt above this navigator's screens.
    installBiometricPrompt(navigator);
}
