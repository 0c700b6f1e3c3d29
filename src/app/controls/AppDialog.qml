import QtQuick
import QtQuick.Controls

// Base of every dialog view. `dialog` is the C++ Dialog it draws; closing the
// popup from the keyboard (Escape) or a press outside answers nothing.
// A dialog keeps clear of the foot of the window, where message bars show,
// so a bar never lies over its buttons; taller content scrolls (see
// maxHeight).
Dialog {
    id: popup
    required property QtObject dialog
    // Kept free above and below a centred dialog for a message bar.
    readonly property real messageBarSpace: 72
    readonly property real maxHeight: parent ? parent.height - 2 * messageBarSpace : 556
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 360, 380)
    height: Math.min(implicitHeight, maxHeight)
    modal: true
    focus: true
    closePolicy: dialog && dialog.dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
                                              : Popup.NoAutoClose
    onClosed: if (dialog) dialog.dismiss()
}
