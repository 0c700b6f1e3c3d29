import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

AppDialog {
    id: popup
    objectName: "closeVaultDialog"
    readonly property CloseVaultDialog confirmation: dialog
    title: AppLocalizations.dialogCloseVaultTitle

    contentItem: Label {
        objectName: "closeVaultText"
        text: AppLocalizations.dialogCloseVaultContent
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
            id: wipeButton
            objectName: "closeAndWipeButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: AppLocalizations.dialogCloseAndWipeButton
            flat: true
            contentItem: Label {
                text: wipeButton.text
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
