import QtQuick
import QtQuick.Controls

// A drop-down announced by its label, with a clear ring while it has the
// keyboard focus. Put a visible label beside or above it in the view.
ComboBox {
    id: control
    property string label: ""
    Accessible.name: label
    focusPolicy: Qt.StrongFocus

    // The shown choice is read through the drop-down itself, not as a
    // separate nameless text.
    contentItem: Label {
        leftPadding: control.mirrored ? 0 : 12
        rightPadding: control.mirrored ? 12 : 0
        text: control.displayText
        font: control.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }

    FocusRing {
        objectName: "focusRing"
        ringRadius: 2
    }
}
