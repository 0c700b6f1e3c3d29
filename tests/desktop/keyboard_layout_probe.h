#pragma once

#include <vector>

// Small looks at the X keyboard from the test side, each on its own X
// connection (so always the server's current state). Kept apart from Qt code:
// the X headers define None, Bool, KeyPress...

// Some key of the current layout produces the keysym, in any group or level.
bool layoutHasKeysym(unsigned long keysym);

// Every key code's keysyms, to compare the map before and after typing.
std::vector<unsigned long> keyboardMapSnapshot();

// Locks the keyboard to a layout group (0 = the first layout).
bool lockKeyboardGroup(unsigned group);

// Notices any change of the keyboard map made while it exists.
class KeyboardMapWatcher
{
public:
    KeyboardMapWatcher();
    ~KeyboardMapWatcher();
    KeyboardMapWatcher(const KeyboardMapWatcher &) = delete;
    KeyboardMapWatcher &operator=(const KeyboardMapWatcher &) = delete;

    bool sawChange();

private:
    void *m_display;
    bool m_changed = false;
};
