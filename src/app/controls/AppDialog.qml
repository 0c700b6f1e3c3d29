import QtQuick
import QtQuick.Controls

// Base of every dialog view. `dialog` is the C++ Dialog it draws; closing the
// popup from the keyboard (Escape) or a press outside answers nothing.
Dialog {
    id: popup
    required property QtObject dialog
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 360, 380)
    modal: true
    focus: true
    closePolicy: dialog && dialog.dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
                                              : Popup.NoAutoClose
    onClosed: if (dialog) dialog.dismiss()
}
