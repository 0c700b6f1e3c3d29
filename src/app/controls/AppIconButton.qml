import QtQuick
import QtQuick.Controls

// An icon-only button: its tooltip is its accessible name.
ToolButton {
    id: control
    property string toolTipText: ""
    display: AbstractButton.TextOnly
    Accessible.name: control.toolTipText
    Accessible.role: Accessible.Button
    focusPolicy: Qt.StrongFocus
    ToolTip.visible: (hovered || visualFocus) && toolTipText.length > 0
    ToolTip.text: toolTipText
    ToolTip.delay: 600
    Keys.onReturnPressed: if (enabled) control.clicked()
    Keys.onEnterPressed: if (enabled) control.clicked()
}
