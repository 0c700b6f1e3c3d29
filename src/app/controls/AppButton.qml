import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A text button: announced by its text, pressed with Space, Enter or Return,
// with a clear ring while it has the keyboard focus.
// Texts are shown as written (the Material style would upper-case them).
Button {
    id: control
    property bool outlined: false
    font.capitalization: Font.MixedCase
    flat: outlined
    Accessible.name: control.text
    Accessible.role: Accessible.Button
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: if (enabled) control.clicked()
    Keys.onEnterPressed: if (enabled) control.clicked()

    Rectangle {
        visible: control.outlined
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        color: "transparent"
        radius: 4
        border.width: 1
        border.color: control.Material.accentColor
    }
    FocusRing {
        objectName: "focusRing"
        ringRadius: 2
    }
}
