#pragma once

#include "x_connection.h"

// The window to type into: the one that was active before ours, found and
// activated through the window manager's EWMH hints.
class TargetWindow
{
public:
    explicit TargetWindow(const XConnection &x);

    // The topmost normal (or dialog) window below the active one in the
    // window manager's stacking order, skipping the active window itself and
    // every window of the program that started us. Throws Failure(ExitNoTarget).
    Window find() const;

    // Asks the window manager to activate the window and waits, bounded,
    // until it is active and holds the keyboard focus. Throws
    // Failure(ExitActivationFailed).
    void activate(Window window) const;

    // The window is still the active one and the keyboard focus is inside it.
    bool hasFocus(Window window) const;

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
};
