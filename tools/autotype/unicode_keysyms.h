#pragma once

#include <cstddef>

// X keysym values as plain integers, so this header needs no X11 include.
using KeysymValue = unsigned long;

// The keysyms that produce one code point. Kept on the stack (no heap copies
// of secret-derived data); wipe() clears it after use.
struct KeysymChoices
{
    static constexpr std::size_t Capacity = 8;
    KeysymValue values[Capacity] = {};
    std::size_t count = 0;

    bool contains(KeysymValue keysym) const;
    // The keysym to bind on a spare key: the classic one when there is one
    // (understood by the oldest clients), else the Unicode keysym.
    KeysymValue preferred() const { return values[0]; }
    void wipe();
};

// Every keysym that produces the code point: the Latin-1 keysym (same value)
// for U+0020..U+007E and U+00A0..U+00FF, the pre-Unicode keysyms layouts still
// carry (e.g. "lstroke" for U+0142), and 0x01000000 + code point.
KeysymChoices keysymsForCodePoint(char32_t codePoint);
