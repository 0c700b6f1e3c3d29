#pragma once

#include "secret_input.h"
#include "unicode_keysyms.h"
#include "x_connection.h"

#include <X11/XKBlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Types text as key presses through XTest, whatever the keyboard layout: a
// character is typed with the key (and Shift if needed) that produces it in
// the current layout and group; a character the layout lacks is typed on a
// spare key code that is bound to it for the time of typing and unbound
// afterwards.
class KeyTypist
{
public:
    // Runs before every key; throws to stop typing (focus moved, Caps Lock,
    // interruption) and returns the keyboard state the key is typed under.
    using KeyGuard = std::function<XConnection::KeyboardState()>;
    // Waits until the target has handled every key typed so far; false when
    // that cannot be known (a fixed pause is taken instead).
    using CatchUp = std::function<bool()>;

    KeyTypist(const XConnection &x, KeyGuard guard, CatchUp catchUp);
    ~KeyTypist();
    KeyTypist(const KeyTypist &) = delete;
    KeyTypist &operator=(const KeyTypist &) = delete;

    void typeText(const SecretText &text);
    void typeKeysym(KeysymValue keysym);

    // Gives back the borrowed key codes once the target had time to read the
    // keys typed on them. Also done on destruction (failure paths).
    void finish();

private:
    struct KeyStroke
    {
        KeyCode code = 0;
        bool shift = false;
    };

    void typeOneOf(const KeysymChoices &keysyms);
    std::optional<KeyStroke> findInLayout(const KeysymChoices &keysyms,
                                          const XConnection::KeyboardState &state) const;
    KeyStroke borrowSpareKey(KeysymValue keysym, const XConnection::KeyboardState &state);
    void press(const KeyStroke &stroke);
    void reloadMap();
    void findSpareKeys();
    void returnBorrowedKeys();
    bool isBorrowed(KeyCode code) const;

    const XConnection &m_x;
    KeyGuard m_guard;
    CatchUp m_catchUp;
    XkbDescPtr m_xkb = nullptr;
    KeyCode m_shift = 0;
    bool m_shiftDown = false;
    std::vector<KeyCode> m_spareKeys;
    int m_spareWidth = 1; // keysyms per key code of the original map
    std::vector<KeyCode> m_borrowed; // spare keys bound right now
    std::chrono::steady_clock::time_point m_lastBorrowedUse;
};
