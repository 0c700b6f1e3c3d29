import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// The API token is a secret: masked like a password, with a button to show
// it while it is checked against what the service's site shows.
AppDialog {
    id: popup
    objectName: "apiTokenDialog"
    readonly property ApiTokenDialog form: dialog
    readonly property bool connecting: form ? form.isConnecting : false
    property bool tokenShown: false
    title: AppLocalizations.dialogApiTokenTitle

    contentItem: ColumnLayout {
        AppPasswordField {
            id: tokenField
            objectName: "apiTokenField"
            Layout.fillWidth: true
            label: AppLocalizations.dialogApiTokenLabel
            placeholderText: AppLocalizations.dialogApiTokenHint
            Accessible.description: AppLocalizations.dialogApiTokenHint
            focus: true
            revealed: popup.tokenShown
            readOnly: popup.connecting
            text: popup.form ? popup.form.token : ""
            rightPadding: showHideButton.width + 4
            onTextEdited: popup.form.token = text
            onAccepted: popup.form.connectAndSave()

            AppIconButton {
                id: showHideButton
                objectName: "showHideTokenButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: popup.tokenShown ? "🙈" : "👁"
                toolTipText: AppLocalizations.hideShowText
                Accessible.checkable: true
                Accessible.checked: popup.tokenShown
                onClicked: popup.tokenShown = !popup.tokenShown
            }
        }
        Label {
            objectName: "secondMachineHint"
            Layout.fillWidth: true
            Layout.maximumWidth: tokenField.width
            visible: popup.form ? popup.form.showsSecondMachineHint : false
            text: AppLocalizations.linkSecondDeviceHint
            wrapMode: Text.Wrap
        }
    }

    footer: RowLayout {
        spacing: 8
        AppButton {
            objectName: "unlinkButton"
            Layout.leftMargin: 16
            Layout.bottomMargin: 8
            visible: popup.form ? popup.form.canUnlink : false
            text: AppLocalizations.dialogUnlinkButton
            flat: true
            enabled: !popup.connecting
            onClicked: popup.form.unlink()
        }
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "cancelButton"
            Layout.bottomMargin: 8
            text: AppLocalizations.cancelText
            flat: true
            enabled: !popup.connecting
            onClicked: popup.form.cancel()
        }
        AppButton {
            objectName: "connectButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            visible: !popup.connecting
            text: AppLocalizations.dialogConnectAndSaveButton
            highlighted: true
            onClicked: popup.form.connectAndSave()
        }
        BusyIndicator {
            objectName: "connectingIndicator"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            visible: popup.connecting
            running: visible
            Accessible.name: AppLocalizations.dialogConnectAndSaveButton
        }
    }
    onOpened: tokenField.forceActiveFocus()
}
