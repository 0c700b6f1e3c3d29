import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A text field announced by its label. The label stays visible: it sits in
// the empty field like a hint and moves above the text as soon as the field
// has focus or holds text (a hint alone would vanish with the first letter).
TextField {
    id: control
    property string label: ""
    readonly property bool labelRaised: text.length > 0 || preeditText.length > 0 || activeFocus
                                        || placeholderText.length > 0
    readonly property real labelSpace: label.length > 0 ? 16 : 0
    Accessible.name: label
    selectByMouse: true
    topPadding: 8 + labelSpace

    Label {
        id: caption
        objectName: "fieldLabel"
        visible: control.label.length > 0
        text: control.label
        x: control.leftPadding
        y: control.labelRaised ? 4 : control.topPadding
        width: Math.max(0, control.width - control.leftPadding - control.rightPadding)
        elide: Text.ElideRight
        font.pixelSize: control.labelRaised ? 12 : control.font.pixelSize
        color: control.activeFocus ? control.Material.accentColor : control.Material.hintTextColor
        Accessible.ignored: true
    }
}
