import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QuarnelVault

AppDialog {
    id: popup
    objectName: "exportWarningDialog"
    readonly property ExportWarningDialog warning: dialog
    title: AppLocalizations.dialogExportWarningTitle

    contentItem: Label {
        objectName: "exportWarningText"
        text: AppLocalizations.dialogExportWarningContent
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
            onClicked: popup.warning.cancel()
        }
        AppButton {
            objectName: "understoodExportButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: AppLocalizations.dialogUnderstoodExportButton
            highlighted: true
            Material.accent: Material.Orange
            onClicked: popup.warning.confirm()
        }
    }
    onOpened: cancelButton.forceActiveFocus()
}
