#pragma once

// What assistive technology learns of a masked password field: its name,
// its role (password text) and how many characters it holds, as bullets,
// never the characters. Qt Quick's own accessible text field (Qt 6.4) hands
// out the field's `text` property whatever its echo mode, to every client of
// the accessibility bus. A field is treated as masked while its `masked`
// property is true (AppPasswordField); revealed, it is told like any
// visible text.
//
// Call before the first field is created (an accessible interface, once
// made, is kept for the object's life). Qt Quick installs its factory when
// its library loads, and the last installed factory is asked first.
void installMaskedFieldAccessibility();
