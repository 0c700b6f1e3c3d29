import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QuarnelVault

// "All" and one chip per category, in one row that scrolls sideways; a
// mouse-wheel turn over it scrolls it sideways too.
Item {
    id: bar
    required property MyHomePage screen
    implicitHeight: 60
    property color fadeColor: Material.backgroundColor

    function scrollTo(x) {
        const last = Math.max(0, chips.contentWidth - chips.width)
        chips.contentX = Math.max(0, Math.min(last, x))
    }
    function scrollByWheel(wheel) {
        const amount = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y
        scrollTo(chips.contentX - amount) // down moves towards the end
    }
    function reveal(chip) {
        if (chip.x < chips.contentX)
            scrollTo(chip.x)
        else if (chip.x + chip.width > chips.contentX + chips.width)
            scrollTo(chip.x + chip.width - chips.width)
    }

    Flickable {
        id: chips
        objectName: "categoryChips"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        clip: true
        contentWidth: row.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        // Always drawn while the row is wider than the bar, so the chips out
        // of view are never a secret.
        ScrollBar.horizontal: ScrollBar {
            objectName: "chipScrollBar"
            policy: chips.contentWidth > chips.width ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Row {
            id: row
            height: chips.height
            spacing: 8
            Repeater {
                model: [{ id: null, name: AppLocalizations.categoryFilterAll }].concat(bar.screen.categoryChips)
                delegate: AppButton {
                    required property var modelData
                    readonly property bool selected: modelData.id === null
                                                     ? bar.screen.selectedCategory === undefined
                                                       || bar.screen.selectedCategory === null
                                                     : bar.screen.selectedCategory === modelData.id
                    objectName: modelData.id === null ? "categoryChipAll" : "categoryChip_" + modelData.id
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.name
                    highlighted: selected
                    flat: !selected
                    Accessible.checkable: true
                    Accessible.checked: selected
                    onClicked: bar.screen.selectCategory(modelData.id)
                    onActiveFocusChanged: if (activeFocus) bar.reveal(this)
                }
            }
        }
    }

    // A fade at each end that has more chips beyond it.
    Rectangle {
        objectName: "moreChipsBefore"
        anchors.left: chips.left
        anchors.top: chips.top
        anchors.bottom: chips.bottom
        width: 24
        visible: chips.contentX > 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: bar.fadeColor }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Rectangle {
        objectName: "moreChipsAfter"
        anchors.right: chips.right
        anchors.top: chips.top
        anchors.bottom: chips.bottom
        width: 24
        visible: chips.contentX + chips.width < chips.contentWidth - 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: bar.fadeColor }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            bar.scrollByWheel(wheel)
            wheel.accepted = true
        }
    }
}
