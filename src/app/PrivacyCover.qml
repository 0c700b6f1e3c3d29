import QtQuick
import Qt5Compat.GraphicalEffects

// Lies over everything the window shows - screens, open dialogs, sheets and
// message bars - while the application is hidden: each source blurred (sigma
// 15) and tinted black at 10 %, over an opaque backdrop so nothing sharp shows
// through where a blurred layer is thin. Purely visual.
Item {
    id: cover
    // Bottom first: the screen stack, then the popup layer.
    required property list<Item> sources
    property color backdrop: "#fafafa"

    Rectangle {
        anchors.fill: parent
        color: cover.backdrop
    }
    Repeater {
        model: cover.visible ? cover.sources.length : 0
        GaussianBlur {
            required property int index
            anchors.fill: parent
            source: cover.sources[index]
            deviation: 15
            radius: 45
            samples: 91
        }
    }
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.1
    }
}
