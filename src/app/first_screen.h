#pragma once

#include <memory>

class ActivityHook;
class Navigator;
class Screen;

// The entry screen chosen by the setup flag read at start.
std::unique_ptr<Screen> createFirstScreen(bool isSetupComplete);
// Hands `navigator` to the auto-lock service and answers its lock requests
// with the unlock screen.
void attachAutoLock(Navigator *navigator);
// Connects the process-wide services that act on the navigator (auto-lock).
void initializeNavigatorServices(Navigator *navigator, ActivityHook *activityHook);
