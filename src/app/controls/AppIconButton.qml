import QtQuick
import QtQuick.Controls

// An icon-only button: its tooltip is its accessible name unless a fuller
// name is given (several buttons with one tooltip, such as "Copy", need to be
// told apart by a screen reader).
ToolButton {
    id: control
    property string toolTipText: ""
    property string accessibleName: toolTipText
    property alias focusRingRadius: ring.ringRadius
    display: AbstractButton.TextOnly
    Accessible.name: control.accessibleName
    Accessible.description: control.accessibleName !== control.toolTipText ? control.toolTipText : ""
    Accessible.role: Accessible.Button
    focusPolicy: Qt.StrongFocus
    ToolTip.visible: (hovered || visualFocus) && toolTipText.length > 0
    ToolTip.text: toolTipText
    ToolTip.delay: 600
    Keys.onReturnPressed: if (enabled) control.clicked()
    Keys.onEnterPressed: if (enabled) control.clicked()

    FocusRing {
        id: ring
        objectName: "focusRing"
        ringRadius: Math.min(control.width, control.height) / 2
    }
}
