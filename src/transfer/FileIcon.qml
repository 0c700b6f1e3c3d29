import QtQuick
import QtQuick.Shapes

// A sheet of paper with a folded corner, drawn: no installed font has a
// plain document symbol.
Shape {
    id: icon
    property color color: "#9E9E9E"
    implicitWidth: 60
    implicitHeight: 72
    readonly property real fold: width * 0.32

    ShapePath { // the sheet, without the folded corner
        strokeColor: "transparent"
        fillColor: icon.color
        startX: 0; startY: 0
        PathLine { x: icon.width - icon.fold; y: 0 }
        PathLine { x: icon.width; y: icon.fold }
        PathLine { x: icon.width; y: icon.height }
        PathLine { x: 0; y: icon.height }
        PathLine { x: 0; y: 0 }
    }
    ShapePath { // the fold, lighter
        strokeColor: "transparent"
        fillColor: Qt.lighter(icon.color, 1.35)
        startX: icon.width - icon.fold; startY: 0
        PathLine { x: icon.width - icon.fold; y: icon.fold }
        PathLine { x: icon.width; y: icon.fold }
        PathLine { x: icon.width - icon.fold; y: 0 }
    }
    Repeater { // lines of text
        model: 3
        Rectangle {
            required property int index
            x: icon.width * 0.18
            y: icon.height * (0.5 + 0.14 * index)
            width: icon.width * (index === 2 ? 0.42 : 0.64)
            height: Math.max(2, icon.height * 0.05)
            radius: height / 2
            color: "white"
            opacity: 0.85
        }
    }
}
