import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

AppDialog {
    id: popup
    objectName: "exportPasswordDialog"
    readonly property ExportPasswordDialog form: dialog
    title: AppLocalizations.confirmMasterPassword

    contentItem: ColumnLayout {
        AppPasswordField {
            id: passwordField
            objectName: "masterPasswordField"
            Layout.fillWidth: true
            label: AppLocalizations.masterPasswordLabel
            focus: true
            text: popup.form ? popup.form.password : ""
            onTextEdited: popup.form.password = text
            onAccepted: popup.form.confirm()
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "cancelButton"
            text: AppLocalizations.cancelText
            flat: true
            onClicked: popup.form.cancel()
        }
        AppButton {
            objectName: "confirmButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: AppLocalizations.dialogConfirmButton
            highlighted: true
            enabled: popup.form ? !popup.form.isChecking : false
            onClicked: popup.form.confirm()
        }
    }
    onOpened: passwordField.forceActiveFocus()
}
