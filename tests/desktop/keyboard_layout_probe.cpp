#include "keyboard_layout_probe.h"

// Kept apart from Qt code: the X headers define None, Bool, KeyPress...
#include <X11/Xlib.h>

bool layoutHasKeysym(unsigned long keysym)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool found = XKeysymToKeycode(display, KeySym(keysym)) != 0;
    XCloseDisplay(display);
    return found;
}
