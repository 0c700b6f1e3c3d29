#pragma once

#include <QString>

// Overwrites the characters of `text` where they are stored, then empties
// it. QString shares storage between copies, so every copy made from it
// (the text field's own, the values a binding passed along) reads zeros
// afterwards: that is the point, once the text is no longer needed no copy
// of it should stay readable. Texts without storage of their own (literals)
// are only emptied.
void wipeText(QString &text);
