import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QuarnelVault

// One entry's details. Escape closes it like the Close button.
AppDialog {
    id: popup
    readonly property PasswordDetailsDialog details: dialog
    title: details.title
    height: Math.min(implicitHeight, parent ? parent.height - 32 : implicitHeight)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    contentItem: ScrollView {
        id: scroller
        clip: true
        contentWidth: availableWidth
        // Keeps the row buttons clear of the scroll bar laid over the edge.
        rightPadding: ScrollBar.vertical.width

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 12

            Repeater {
                model: popup.details.rows
                delegate: DetailRow {
                    Layout.fillWidth: true
                    details: popup.details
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
                    Layout.fillWidth: true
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
    onOpened: closeButton.forceActiveFocus()
}
