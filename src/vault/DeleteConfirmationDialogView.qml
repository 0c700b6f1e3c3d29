import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

AppDialog {
    id: popup
    readonly property DeleteConfirmationDialog confirmation: dialog
    title: AppLocalizations.confirmDeletionTitle
    closePolicy: Popup.CloseOnEscape

    contentItem: Label {
        objectName: "confirmationText"
        text: popup.confirmation.text
        wrapMode: Text.Wrap
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            id: cancelButton
            objectName: "cancelButton"
            text: AppLocalizations.cancelText
            flat: true
            onClicked: popup.confirmation.cancel()
        }
        AppButton {
            id: deleteButton
            objectName: "confirmDeleteButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: AppLocalizations.deleteText
            flat: true
            contentItem: Label {
                text: deleteButton.text
                color: "#c62828"
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: popup.confirmation.confirm()
        }
    }
    onOpened: cancelButton.forceActiveFocus()
}
