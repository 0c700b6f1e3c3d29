import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QuarnelVault

// The transient bar at the bottom of the window.
Rectangle {
    id: bar
    required property MessageBar messageBar
    // Above open dialogs and their dimming, so a result is never hidden.
    parent: Overlay.overlay
    z: 1000
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 8
    height: Math.max(48, label.implicitHeight + 24)
    radius: 4
    visible: messageBar.visible
    color: {
        switch (messageBar.kind) {
        case MessageBar.Success: return "#2e7d32"
        case MessageBar.Error: return "#c62828"
        case MessageBar.Warning: return "#ef6c00"
        default: return "#323232"
        }
    }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: messageBar.text

    Label {
        id: label
        anchors.fill: parent
        anchors.margins: 12
        text: bar.messageBar.text
        color: "white"
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
    MouseArea {
        anchors.fill: parent
        onClicked: bar.messageBar.dismiss()
    }
}
