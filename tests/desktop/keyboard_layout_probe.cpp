/*
 * Gives the tests a direct look at the X server's keyboard. Each free function opens its own
 * display connection, asks one thing and closes it, returning false or an empty vector when no
 * display opens. KeyboardMapWatcher instead holds its connection for its lifetime. It subscribes
 * to XKB map changes in its constructor and collects them when sawChange drains the event queue.
 */
#include "keyboard_layout_probe.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

bool layoutHasKeysym(unsigned long keysym)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // A keycode of 0 means no key of the current map produces the keysym.
    const bool found = XKeysymToKeycode(display, KeySym(keysym)) != 0;
    XCloseDisplay(display);
    return found;
}

std::vector<unsigned long> keyboardMapSnapshot()
{
    std::vector<unsigned long> snapshot;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return snapshot;
    int minCode = 0, maxCode = 0, width = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    KeySym *map = XGetKeyboardMapping(display, KeyCode(minCode), maxCode - minCode + 1, &width);
    if (map) {
        // The map holds width keysyms per keycode, so e.g. codes 8 to 255 at width 7 give 248 × 7
        // entries.
        snapshot.assign(map, map + (maxCode - minCode + 1) * width);
        XFree(map);
    }
    XCloseDisplay(display);
    return snapshot;
}

bool lockKeyboardGroup(unsigned group)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool locked = XkbLockGroup(display, XkbUseCoreKbd, group);
    XkbStateRec state{};
    // XSync makes the server apply the lock before XkbGetState reads the state back, so the group
    // is checked rather than assumed.
    XSync(display, False);
    locked = locked && XkbGetState(display, XkbUseCoreKbd, &state) == Success && state.locked_group == group;
    XCloseDisplay(display);
    return locked;
}

KeyboardMapWatcher::KeyboardMapWatcher()
    : m_display(XOpenDisplay(nullptr))
{
    auto *display = static_cast<Display *>(m_display);
    if (!display)
        return;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // Initialises XKB on this connection before its events are selected; the XSync then makes the
    // selection take effect before the caller changes anything.
    XkbQueryExtension(display, &opcode, &event, &error, &major, &minor);
    XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
    XSync(display, False);
}

KeyboardMapWatcher::~KeyboardMapWatcher()
{
    if (m_display)
        XCloseDisplay(static_cast<Display *>(m_display));
}

bool KeyboardMapWatcher::sawChange()
{
    auto *display = static_cast<Display *>(m_display);
    if (!display)
        return false;
    // XSync first, so that events the server has already sent are queued before XPending counts
    // them. m_changed stays true once set.
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        // Any event here is a map change: core MappingNotify or XKB MapNotify.
        m_changed = true;
    }
    return m_changed;
}
