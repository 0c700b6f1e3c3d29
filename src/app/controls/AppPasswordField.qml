import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A password field with a label that stays visible. While masked the field
// itself echoes nothing and the bullets, selection and cursor are drawn here:
// with Qt's own password echo a text field's name never reaches a screen
// reader over AT-SPI, and the name is what says which password is asked for.
// Screen readers know it as a password field and hear its name and length,
// never its characters: the `masked` property below is what the app's
// accessibility layer (masked_field_accessibility.cpp) reads to tell bullets.
AppTextField {
    id: control
    property bool revealed: false
    readonly property bool masked: !revealed
    echoMode: revealed ? TextInput.Normal : TextInput.NoEcho
    passwordCharacter: "•"
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    // The field's own cursor sits at the start while nothing is echoed.
    cursorDelegate: Rectangle {
        width: 2
        color: control.Material.accentColor
        visible: control.revealed && control.cursorVisible
    }

    Item {
        id: mask
        objectName: "passwordMask"
        visible: control.masked
        x: control.leftPadding
        y: control.topPadding
        width: Math.max(0, control.width - control.leftPadding - control.rightPadding)
        height: Math.max(0, control.height - control.topPadding - control.bottomPadding)
        clip: true
        readonly property real step: metrics.advanceWidth
        // Keeps the cursor in view when the bullets are wider than the field.
        readonly property real offset: Math.max(0, control.cursorPosition * step - width + 2)

        TextMetrics {
            id: metrics
            font: control.font
            text: control.passwordCharacter
        }
        Rectangle {
            visible: control.selectionEnd > control.selectionStart
            x: control.selectionStart * mask.step - mask.offset
            width: (control.selectionEnd - control.selectionStart) * mask.step
            height: parent.height
            color: control.selectionColor
        }
        Text {
            x: -mask.offset
            height: parent.height
            text: control.passwordCharacter.repeat(control.length)
            font: control.font
            color: control.selectionEnd > control.selectionStart ? control.selectedTextColor : control.color
            verticalAlignment: Text.AlignVCenter
            Accessible.ignored: true
        }
        Rectangle {
            visible: control.activeFocus && !control.readOnly
            x: control.cursorPosition * mask.step - mask.offset
            width: 2
            height: parent.height
            color: control.Material.accentColor
        }
        // A press places the cursor between the bullets.
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            onPressed: (mouse) => {
                control.forceActiveFocus(Qt.MouseFocusReason)
                control.cursorPosition = Math.max(0, Math.min(control.length,
                                                              Math.round((mouse.x + mask.offset) / mask.step)))
            }
        }
    }
}
