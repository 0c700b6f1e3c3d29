import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

Page {
    id: page
    required property LoginScreen screen
    // The screen object may go before its view (a replace animates the old
    // view out after the screen was removed), so every read is guarded.
    readonly property bool busy: screen ? screen.isLoading : false
    title: AppLocalizations.loginScreenTitle

    header: ToolBar {
        Label {
            objectName: "loginTitle"
            anchors.fill: parent
            anchors.leftMargin: 16
            text: page.title
            font.pixelSize: 20
            elide: Label.ElideRight
            verticalAlignment: Qt.AlignVCenter
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16

        Label {
            objectName: "masterPasswordHint"
            Layout.fillWidth: true
            text: AppLocalizations.masterPasswordHint
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        AppPasswordField {
            id: passwordField
            objectName: "passwordField"
            Layout.fillWidth: true
            label: AppLocalizations.masterPasswordLabel
            passwordCharacter: "•"
            focus: true
            rightPadding: biometricButton.visible ? biometricButton.width + 4 : leftPadding
            text: page.screen ? page.screen.password : ""
            onTextChanged: if (page.screen) page.screen.password = text
            // Enter stands for the unlock button, which is not there while busy.
            onAccepted: if (page.screen && !page.busy) page.screen.login()

            AppIconButton {
                id: biometricButton
                objectName: "biometricButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                toolTipText: AppLocalizations.biometricUnlockTooltip
                visible: page.screen ? page.screen.isBiometricSupported : false
                contentItem: FingerprintIcon {
                    implicitWidth: 24
                    implicitHeight: 24
                }
                onClicked: if (page.screen) page.screen.tryBiometricLogin()
            }
        }

        BusyIndicator {
            objectName: "loginBusyIndicator"
            Layout.alignment: Qt.AlignHCenter
            visible: page.busy
            running: visible
        }
        AppButton {
            objectName: "unlockButton"
            Layout.fillWidth: true
            visible: !page.busy
            text: AppLocalizations.unlockButton
            highlighted: true
            onClicked: if (page.screen) page.screen.login()
        }
    }

    // After a failed attempt the text is selected, so typing replaces it.
    onBusyChanged: if (!busy && passwordField.text.length > 0) passwordField.selectAll()

    Component.onCompleted: passwordField.forceActiveFocus()
}
