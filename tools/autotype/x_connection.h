#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

// The connection to the X server, with the extensions typing needs (XTEST to
// synthesise keys, XKB to read the keyboard state and map).
class XConnection
{
public:
    // Throws Failure(ExitNoDisplay) without a usable X display (DISPLAY unset,
    // a Wayland-only session, or a server that cannot be reached) and
    // Failure(ExitXFailure) when XTEST or XKB is missing.
    XConnection();
    ~XConnection();
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    Display *display() const { return m_display; }
    Window root() const { return m_root; }
    Atom atom(const char *name) const;

    struct KeyboardState
    {
        unsigned group = 0;       // effective layout group
        unsigned lockedMods = 0;  // Num Lock and the like stay applied while typing
        bool capsLock = false;
    };
    KeyboardState keyboardState() const;

    // Reads a 32-bit property (windows, atoms, cardinals); empty when absent
    // or when the window vanished meanwhile.
    std::vector<unsigned long> cardinals(Window window, Atom property) const;
    std::string text(Window window, Atom property) const;

private:
    Display *m_display = nullptr;
    Window m_root = 0;
};
