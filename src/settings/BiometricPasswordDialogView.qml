import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

AppDialog {
    id: popup
    objectName: "biometricPasswordDialog"
    readonly property BiometricPasswordDialog form: dialog
    readonly property bool verifying: form ? form.isVerifying : false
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
            onAccepted: popup.form.enable()
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "cancelButton"
            text: AppLocalizations.cancelText
            flat: true
            enabled: !popup.verifying
            onClicked: popup.form.cancel()
        }
        AppButton {
            id: enableButton
            objectName: "enableButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: AppLocalizations.dialogEnableButton
            highlighted: true
            enabled: !popup.verifying
            contentItem: Item {
                implicitWidth: label.implicitWidth
                implicitHeight: label.implicitHeight
                Label {
                    id: label
                    anchors.centerIn: parent
                    visible: !popup.verifying
                    text: enableButton.text
                    color: "white"
                }
                BusyIndicator {
                    objectName: "verifyingIndicator"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    visible: popup.verifying
                    running: visible
                }
            }
            onClicked: popup.form.enable()
        }
    }
    onOpened: passwordField.forceActiveFocus()
}
