import QtQuick

// A clearly visible ring around a control that has the keyboard focus: a dark
// outer line and a white inner one, so it shows on light and dark backgrounds.
// Put it inside the control; it follows the control's background insets.
Rectangle {
    id: ring
    property Item control: parent
    property real ringRadius: 6
    // Shown for focus that did not come from a pointer press, so a mouse user
    // is not distracted and a keyboard user always sees where they are.
    property bool shown: control !== null && control.activeFocus
                                  && control.focusReason !== Qt.MouseFocusReason
    visible: shown
    readonly property real leftInset: control && control.leftInset ? control.leftInset : 0
    readonly property real rightInset: control && control.rightInset ? control.rightInset : 0
    readonly property real topInset: control && control.topInset ? control.topInset : 0
    readonly property real bottomInset: control && control.bottomInset ? control.bottomInset : 0
    x: leftInset - 3
    y: topInset - 3
    width: (control ? control.width : 0) - leftInset - rightInset + 6
    height: (control ? control.height : 0) - topInset - bottomInset + 6
    z: 100
    color: "transparent"
    radius: ringRadius + 3
    border.width: 2
    border.color: "#0d2a6b"
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "transparent"
        radius: ring.ringRadius + 1
        border.width: 1
        border.color: "white"
    }
}
