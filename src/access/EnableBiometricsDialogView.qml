import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

AppDialog {
    id: popup
    objectName: "enableBiometricsDialog"
    title: AppLocalizations.enableBiometricsDialogTitle

    Label {
        objectName: "enableBiometricsDialogContent"
        width: popup.availableWidth
        text: AppLocalizations.enableBiometricsDialogContent
        wrapMode: Text.Wrap
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "enableBiometricsDialogNotNow"
            text: AppLocalizations.enableBiometricsDialogNotNow
            flat: true
            onClicked: popup.dialog.done(false)
        }
        AppButton {
            id: yesButton
            objectName: "enableBiometricsDialogYesEnable"
            Layout.rightMargin: 16
            text: AppLocalizations.enableBiometricsDialogYesEnable
            highlighted: true
            onClicked: popup.dialog.done(true)
        }
    }

    onOpened: yesButton.forceActiveFocus()
}
