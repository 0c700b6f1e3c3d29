#pragma once

#include "x_connection.h"

// The window to type into: the one that was active before ours, found and
// activated through the window manager's EWMH hints.
class TargetWindow
{
public:
    explicit TargetWindow(const XConnection &x);

    // The topmost normal (or dialog) window below the program that started
    // us (or, without a window of it, below the active window) in the window
    // manager's stacking order, never one of that program's windows.
    // Throws Failure(ExitNoTarget).
    Window find() const;

    // Asks the window manager to activate the window and waits, bounded,
    // until it is active and holds the keyboard focus. Throws
    // Failure(ExitActivationFailed).
    void activate(Window window) const;

    // The window is still the active one and the keyboard focus is inside it.
    bool hasFocus(Window window) const;

    // Waits, bounded, until the window's client has handled every event sent
    // to it so far, using the EWMH ping: a client answers in event order, so
    // its answer means our keys (and the keyboard map changes before them)
    // are behind it. False when the client does not answer pings.
    bool waitUntilCaughtUp(Window window) const;

private:
    Window activeWindow() const;
    bool isTypableWindowType(Window window) const;
    bool isHidden(Window window) const;
    bool belongsToLauncher(Window window) const;
    bool focusInside(Window window) const;
    void requestActivation(Window window) const;

    const XConnection &m_x;
    Atom m_activeWindow;
    Atom m_clientListStacking;
    Atom m_windowType;
    Atom m_typeNormal;
    Atom m_typeDialog;
    Atom m_state;
    Atom m_stateHidden;
    Atom m_pid;
    Atom m_protocols;
    Atom m_ping;
    mutable long m_pingSerial = 0;
    mutable bool m_watchingRoot = false;
};
