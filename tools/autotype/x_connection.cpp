/*
 * Opens the X display, checks that the server has XTEST and XKB, and offers small readers for
 * atoms, the XKB keyboard state and window properties. The constructor installs both error
 * handlers before opening the display. From then on a failed request returns nothing instead of
 * ending the program, and a lost connection exits at once with ExitXFailure. The two property
 * readers return an empty result whenever the request fails or the property's format is not the
 * one they expect.
 */
#include "x_connection.h"

#include "failure.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// Windows can vanish between two requests; a failed request then simply
// yields no data, instead of Xlib's default of ending the program (which would
// leave borrowed keys bound).
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

int connectionLost(Display *)
{
    static const char line[] = "Lost the connection to the X display.\n";
    // Only write and _exit are used here, which need neither stdio buffers nor any further Xlib
    // call on the broken connection.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
    _exit(ExitXFailure);
}

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

} // namespace

XConnection::XConnection()
{
    // isSet treats an empty DISPLAY like an unset one, so DISPLAY= also ends up here.
    if (!isSet("DISPLAY")) {
        if (isSet("WAYLAND_DISPLAY"))
            throw Failure(ExitNoDisplay,
                          "This is a Wayland session without an X11 display (DISPLAY is not set); "
                          "auto-type needs X11.");
        throw Failure(ExitNoDisplay, "No X display: DISPLAY is not set.");
    }
    // Installed before XOpenDisplay, so the handlers already cover the first requests on the new
    // connection.
    XSetErrorHandler(ignoreError);
    XSetIOErrorHandler(connectionLost);
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        throw Failure(ExitNoDisplay, std::string("Cannot open the X display \"") + std::getenv("DISPLAY") + "\".");
    m_root = DefaultRootWindow(m_display);

    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
        throw Failure(ExitXFailure, "The X server lacks the XTEST extension needed to type.");
    int opcode = 0;
    // XkbQueryExtension takes the library's version in major and minor and overwrites them with
    // the server's, so they must be set before the call.
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    if (!XkbQueryExtension(m_display, &opcode, &event, &error, &major, &minor))
        throw Failure(ExitXFailure, "The X server lacks the XKEYBOARD extension needed to type.");
}

XConnection::~XConnection()
{
    if (m_display)
        XCloseDisplay(m_display);
}

Atom XConnection::atom(const char *name) const
{
    return XInternAtom(m_display, name, False);
}

XConnection::KeyboardState XConnection::keyboardState() const
{
    XkbStateRec state{};
    KeyboardState result;
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
        throw Failure(ExitXFailure, "Cannot read the keyboard state.");
    result.group = state.group;
    result.lockedMods = state.locked_mods;
    result.capsLock = (state.locked_mods & LockMask) != 0;
    return result;
}

std::vector<unsigned long> XConnection::cardinals(Window window, Atom property) const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    std::vector<unsigned long> values;
    // The length argument counts 32-bit units, so up to 65536 items are fetched; the property is
    // not deleted, and any remainder is ignored.
    const int status = XGetWindowProperty(m_display, window, property, 0, 1 << 16, False, AnyPropertyType,
                                          &type, &format, &count, &remaining, &data);
    // A property in any other format reads as empty, just like a missing property.
    if (status == Success && data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

std::string XConnection::text(Window window, Atom property) const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    std::string value;
    const int status = XGetWindowProperty(m_display, window, property, 0, 1 << 16, False, AnyPropertyType,
                                          &type, &format, &count, &remaining, &data);
    // Only 8-bit properties become text; count is the byte count, so embedded NUL bytes are kept.
    if (status == Success && data && format == 8)
        value.assign(reinterpret_cast<const char *>(data), count);
    if (data)
        XFree(data);
    return value;
}

