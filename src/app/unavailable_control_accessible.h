#pragma once

// A control that cannot act yet but stays in the Tab order, so that a
// keyboard user reaches it and a press can say why (the sync button before
// the device is linked). Qt Quick 6.4 announces every item as enabled;
// an item that declares the property `accessibleUnavailable` gets this
// accessible form instead: a button named by its `accessibleName`,
// described by its `accessibleDescription`, and announced as unavailable
// (not enabled, not sensitive) while `accessibleUnavailable` is true.
//
// Installs the accessibility factory once; call after Qt Quick's own was
// installed (after the first view was loaded), so that it is asked first.
void installUnavailableControlAccessible();
