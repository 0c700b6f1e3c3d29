import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QuarnelVault

// The transient bar at the foot of the window. It never lies over a control
// the user needs: the screen moves up to make room for it (screenSpace), and
// when an open dialog or sheet reaches down to where it would be, it shows at
// the top of the window instead.
Rectangle {
    id: bar
    required property MessageBar messageBar
    // Gives the rectangles of the open dialogs and sheets, in the popup layer.
    property var popupAreas: function() { return [] }
    readonly property real margin: 8
    // What the screens beneath give up while the bar is shown at the foot.
    readonly property real screenSpace: visible && !atTop ? height + 2 * margin : 0
    property bool atTop: false

    // Above open dialogs and their dimming, so a result is never hidden.
    parent: Overlay.overlay
    z: 1000
    x: margin
    width: parent ? parent.width - 2 * margin : 0
    y: atTop || !parent ? margin : parent.height - height - margin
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

    function place() {
        if (!parent)
            return
        const footTop = parent.height - height - 2 * margin
        const areas = popupAreas()
        let blocked = false
        for (let i = 0; i < areas.length; ++i)
            blocked = blocked || areas[i].y + areas[i].height > footTop
        atTop = blocked
    }
    Connections {
        target: bar.messageBar
        function onChanged() { bar.place() }
    }
    onHeightChanged: place()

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
