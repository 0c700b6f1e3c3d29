/*
 * Collects the keysyms that produce one code point, in order of preference: the Latin-1 keysym
 * equal to the code point, then every matching entry of the included legacy table, then the
 * Unicode keysym; add keeps the order and drops repeats.
 */
#include "unicode_keysyms.h"

#include <string.h>

namespace {

struct LegacyKeysym
{
    char32_t codePoint;
    KeysymValue keysym;
};

constexpr LegacyKeysym LegacyTable[] = {
#include "legacy_keysym_table.inc"
};

constexpr KeysymValue UnicodeKeysymBase = 0x01000000;

bool hasLatin1Keysym(char32_t cp)
{
    return (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF);
}

void add(KeysymChoices &choices, KeysymValue keysym)
{
    // A legacy entry equal to the Latin-1 value is stored once, and keysyms beyond Capacity are
    // dropped without notice.
    if (choices.count < KeysymChoices::Capacity && !choices.contains(keysym))
        choices.values[choices.count++] = keysym;
}

} // namespace

bool KeysymChoices::contains(KeysymValue keysym) const
{
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i] == keysym)
            return true;
    }
    return false;
}

void KeysymChoices::wipe()
{
    // explicit_bzero is not removed by the optimizer even though values is never read again.
    explicit_bzero(values, sizeof values);
    count = 0;
}

KeysymChoices keysymsForCodePoint(char32_t codePoint)
{
    KeysymChoices choices;
    if (hasLatin1Keysym(codePoint))
        add(choices, codePoint);
    for (const LegacyKeysym &entry : LegacyTable) {
        if (entry.codePoint == codePoint)
            add(choices, entry.keysym);
    }
    // Added last, so preferred() returns it only when no Latin-1 or legacy keysym came first.
    add(choices, UnicodeKeysymBase + codePoint);
    return choices;
}
