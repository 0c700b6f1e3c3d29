#pragma once

// Asks the X server (a fresh connection, so the current map) whether any key
// of the current layout produces the keysym, shifted or not.
bool layoutHasKeysym(unsigned long keysym);
