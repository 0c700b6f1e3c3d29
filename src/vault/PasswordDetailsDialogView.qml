import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QuarnelVault

// One entry's details. Escape closes it like the Close button; Ctrl+C copies
// the password, Ctrl+B the user name and Ctrl+T the one-time code.
AppDialog {
    id: popup
    readonly property PasswordDetailsDialog details: dialog
    title: details.title
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    contentItem: ScrollView {
        id: scroller
        objectName: "detailsScroller"
        clip: true
        contentWidth: availableWidth
        // Keeps the row buttons clear of the scroll bar laid over the edge.
        rightPadding: ScrollBar.vertical.width
        // Shown for as long as there is more than fits, not only while
        // scrolling, so hidden rows are never a surprise.
        ScrollBar.vertical: ScrollBar {
            objectName: "detailsScrollBar"
            parent: scroller
            x: scroller.width - width
            height: scroller.availableHeight
            policy: scroller.contentHeight > scroller.availableHeight ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        function reveal(item) {
            const flick = scroller.contentItem
            const top = item.mapToItem(column, 0, 0).y
            if (top < flick.contentY)
                flick.contentY = top
            else if (top + item.height > flick.contentY + flick.height)
                flick.contentY = top + item.height - flick.height
        }

        ColumnLayout {
            id: column
            width: scroller.availableWidth
            spacing: 12

            // Counted, not listed: revealing the password changes a value,
            // and rebuilding the rows would take the focus from the button.
            Repeater {
                model: popup.details.rows.length
                delegate: DetailRow {
                    required property int index
                    Layout.fillWidth: true
                    row: popup.details.rows[index]
                    details: popup.details
                    onFocusedItem: (item) => scroller.reveal(item)
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: "#e0e0e0"
            }
            Repeater {
                model: popup.details.dateRows
                delegate: DetailRow {
                    required property var modelData
                    Layout.fillWidth: true
                    row: modelData
                    details: popup.details
                }
            }
        }
    }

    footer: RowLayout {
        spacing: 0
        AppIconButton {
            objectName: "deleteButton"
            Layout.leftMargin: 8
            text: "🗑"
            toolTipText: AppLocalizations.deleteText
            Material.foreground: "#c62828"
            onClicked: popup.details.requestDelete()
        }
        AppIconButton {
            objectName: "editButton"
            text: "✏"
            toolTipText: AppLocalizations.editText
            onClicked: popup.details.edit()
        }
        AppIconButton {
            objectName: "autoTypeButton"
            text: "⌨"
            toolTipText: "Auto-Type"
            onClicked: popup.details.autoType()
        }
        Item { Layout.fillWidth: true }
        AppButton {
            id: closeButton
            objectName: "closeButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: AppLocalizations.closeText
            flat: true
            onClicked: popup.details.closeDialog()
        }
    }
    Shortcut {
        sequences: [StandardKey.Copy]
        onActivated: popup.details.copy("password")
    }
    Shortcut {
        sequence: "Ctrl+B"
        onActivated: popup.details.copy("username")
    }
    Shortcut {
        sequence: "Ctrl+T"
        enabled: popup.details.hasOneTimeCode
        onActivated: popup.details.copy("oneTimeCode")
    }
    onOpened: closeButton.forceActiveFocus()
}
