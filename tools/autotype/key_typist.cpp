#include "key_typist.h"

#include "failure.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Pause after each character: keeps key timestamps distinct (toolkits treat a
// release and press of one key at the same instant as auto-repeat) and lets
// slow targets keep up.
constexpr auto KeyInterval = 5ms;
// A client reads a changed keyboard map when it handles the change
// notification, possibly only when it gets to the keys queued behind it. A
// bound key must therefore stay bound until the target has handled the keys
// typed on it: known for sure when the target answers pings, otherwise
// assumed after a pause.
constexpr auto MappingSettle = 250ms;
constexpr auto BindingVisible = 20ms;

} // namespace

KeyTypist::KeyTypist(const XConnection &x, KeyGuard guard, CatchUp catchUp)
    : m_x(x)
    , m_guard(std::move(guard))
    , m_catchUp(std::move(catchUp))
{
    m_shift = XKeysymToKeycode(m_x.display(), XK_Shift_L);
    if (!m_shift)
        m_shift = XKeysymToKeycode(m_x.display(), XK_Shift_R);
    findSpareKeys();
    reloadMap();
}

KeyTypist::~KeyTypist()
{
    if (m_shiftDown) {
        XTestFakeKeyEvent(m_x.display(), m_shift, False, CurrentTime);
        m_shiftDown = false;
    }
    try {
        finish();
    } catch (...) {
        // Failing to re-read the map after giving the keys back changes
        // nothing for the user; the typing outcome is already decided.
    }
    if (m_xkb)
        XkbFreeKeyboard(m_xkb, 0, True);
}

void KeyTypist::reloadMap()
{
    if (m_xkb)
        XkbFreeKeyboard(m_xkb, 0, True);
    m_xkb = XkbGetMap(m_x.display(), XkbAllClientInfoMask, XkbUseCoreKbd);
    if (!m_xkb)
        throw Failure(ExitXFailure, "Cannot read the keyboard map.");
}

void KeyTypist::findSpareKeys()
{
    Display *display = m_x.display();
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    int width = 0;
    KeySym *map = XGetKeyboardMapping(display, KeyCode(minCode), maxCode - minCode + 1, &width);
    if (!map)
        throw Failure(ExitXFailure, "Cannot read the keyboard map.");
    XModifierKeymap *modifiers = XGetModifierMapping(display);

    // Key codes without any symbol and outside the modifier map are free;
    // take them from the top, far from the keys people press.
    for (int code = maxCode; code >= minCode; --code) {
        const KeySym *syms = map + (code - minCode) * width;
        if (std::any_of(syms, syms + width, [](KeySym s) { return s != NoSymbol; }))
            continue;
        bool isModifier = false;
        if (modifiers) {
            const int count = 8 * modifiers->max_keypermod;
            isModifier = std::find(modifiers->modifiermap, modifiers->modifiermap + count, KeyCode(code))
                != modifiers->modifiermap + count;
        }
        if (!isModifier)
            m_spareKeys.push_back(KeyCode(code));
    }
    m_spareWidth = width;
    if (modifiers)
        XFreeModifiermap(modifiers);
    XFree(map);
}

bool KeyTypist::isBorrowed(KeyCode code) const
{
    return std::find(m_borrowed.begin(), m_borrowed.end(), code) != m_borrowed.end();
}

std::optional<KeyTypist::KeyStroke> KeyTypist::findInLayout(const KeysymChoices &keysyms,
                                                              const XConnection::KeyboardState &state) const
{
    // Ask XKB what each key gives in the current group with the locked
    // modifiers (Num Lock...) that stay applied, unshifted first.
    for (const bool shift : {false, true}) {
        if (shift && !m_shift)
            break;
        const unsigned mods = state.lockedMods | (shift ? ShiftMask : 0);
        const unsigned coreState = XkbBuildCoreState(mods, state.group);
        for (int code = m_xkb->min_key_code; code <= m_xkb->max_key_code; ++code) {
            unsigned int consumed = 0;
            KeySym produced = NoSymbol;
            if (!XkbTranslateKeyCode(m_xkb, KeyCode(code), coreState, &consumed, &produced) || produced == NoSymbol)
                continue;
            if (keysyms.contains(produced))
                return KeyStroke{KeyCode(code), shift};
        }
    }
    return std::nullopt;
}

KeyTypist::KeyStroke KeyTypist::borrowSpareKey(KeysymValue keysym, const XConnection::KeyboardState &state)
{
    if (m_spareKeys.empty())
        throw Failure(ExitXFailure, "The keyboard map has no free key code to type characters missing from the layout.");

    auto spare = std::find_if(m_spareKeys.begin(), m_spareKeys.end(), [this](KeyCode c) { return !isBorrowed(c); });
    if (spare == m_spareKeys.end()) {
        // All in use: hand them back (after the target read the keys typed on
        // them) and start over.
        returnBorrowedKeys();
        spare = m_spareKeys.begin();
    }

    const KeyCode code = *spare;
    KeySym syms[2] = {KeySym(keysym), KeySym(keysym)};
    XChangeKeyboardMapping(m_x.display(), code, 2, syms, 1);
    explicit_bzero(syms, sizeof syms);
    m_borrowed.push_back(code);
    XSync(m_x.display(), False);
    reloadMap();

    unsigned int consumed = 0;
    KeySym produced = NoSymbol;
    XkbTranslateKeyCode(m_xkb, code, XkbBuildCoreState(state.lockedMods, state.group), &consumed, &produced);
    if (produced != KeySym(keysym))
        throw Failure(ExitXFailure, "Could not bind a free key code for a character missing from the layout.");
    std::this_thread::sleep_for(BindingVisible);
    return KeyStroke{code, false};
}

void KeyTypist::returnBorrowedKeys()
{
    if (m_borrowed.empty())
        return;
    if (!m_catchUp || !m_catchUp()) {
        const auto readyAt = m_lastBorrowedUse + MappingSettle;
        const auto now = std::chrono::steady_clock::now();
        if (readyAt > now)
            std::this_thread::sleep_for(readyAt - now);
    }

    const std::vector<KeySym> empty(std::max(m_spareWidth, 1), NoSymbol);
    for (const KeyCode code : m_borrowed)
        XChangeKeyboardMapping(m_x.display(), code, int(empty.size()), const_cast<KeySym *>(empty.data()), 1);
    m_borrowed.clear();
    XSync(m_x.display(), False);
    reloadMap();
}

void KeyTypist::press(const KeyStroke &stroke)
{
    Display *display = m_x.display();
    if (stroke.shift) {
        XTestFakeKeyEvent(display, m_shift, True, CurrentTime);
        m_shiftDown = true;
    }
    XTestFakeKeyEvent(display, stroke.code, True, CurrentTime);
    XTestFakeKeyEvent(display, stroke.code, False, CurrentTime);
    if (stroke.shift) {
        XTestFakeKeyEvent(display, m_shift, False, CurrentTime);
        m_shiftDown = false;
    }
    XSync(display, False);
    if (isBorrowed(stroke.code))
        m_lastBorrowedUse = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(KeyInterval);
}

void KeyTypist::typeOneOf(const KeysymChoices &keysyms)
{
    const XConnection::KeyboardState state = m_guard();
    std::optional<KeyStroke> stroke = findInLayout(keysyms, state);
    if (!stroke) {
        stroke = borrowSpareKey(keysyms.preferred(), state);
        // Binding took time: check again that typing may go on.
        m_guard();
    }
    press(*stroke);
}

void KeyTypist::typeText(const SecretText &text)
{
    for (const char32_t codePoint : text) {
        KeysymChoices keysyms = keysymsForCodePoint(codePoint);
        try {
            typeOneOf(keysyms);
        } catch (...) {
            keysyms.wipe();
            throw;
        }
        keysyms.wipe();
    }
}

void KeyTypist::typeKeysym(KeysymValue keysym)
{
    KeysymChoices keysyms;
    keysyms.values[0] = keysym;
    keysyms.count = 1;
    typeOneOf(keysyms);
}

void KeyTypist::finish()
{
    returnBorrowedKeys();
}
