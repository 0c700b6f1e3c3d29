import QtQuick
import Qt5Compat.GraphicalEffects

// Blurs whatever is beneath (sigma 15) and tints it black at 10 %.
Item {
    id: cover
    required property Item source
    GaussianBlur {
        anchors.fill: parent
        source: cover.source
        deviation: 15
        radius: 45
        samples: 91
        cached: true
    }
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.1
    }
}
