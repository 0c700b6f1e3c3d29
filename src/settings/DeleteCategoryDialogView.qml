import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

AppDialog {
    id: popup
    objectName: "deleteCategoryDialog"
    readonly property DeleteCategoryDialog confirmation: dialog
    title: AppLocalizations.deleteCategoryDialogTitle

    contentItem: Label {
        objectName: "deleteCategoryText"
        text: popup.confirmation ? popup.confirmation.text : ""
        wrapMode: Text.Wrap
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            id: cancelButton
            objectName: "cancelButton"
            text: AppLocalizations.cancelButton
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
            enabled: popup.confirmation ? !popup.confirmation.deleting : false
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
