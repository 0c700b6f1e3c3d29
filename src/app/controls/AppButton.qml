import QtQuick
import QtQuick.Controls

// A text button: announced by its text, pressed with Space, Enter or Return.
Button {
    id: control
    Accessible.name: control.text
    Accessible.role: Accessible.Button
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: if (enabled) control.clicked()
    Keys.onEnterPressed: if (enabled) control.clicked()
}
