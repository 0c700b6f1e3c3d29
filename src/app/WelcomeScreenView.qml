import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

Page {
    id: page
    required property WelcomeScreen screen
    // What a screen reader announces for the page (it shows no title bar).
    title: "Quarnel Vault"

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16

        Label {
            objectName: "welcomeTitle"
            Layout.fillWidth: true
            text: AppLocalizations.welcomeTitle
            font.pixelSize: 32
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "welcomeSubtitle"
            Layout.fillWidth: true
            text: AppLocalizations.welcomeSubtitle
            color: "grey"
            font.pixelSize: 18
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { Layout.preferredHeight: 24 }
        AppButton {
            id: createButton
            objectName: "createNewVaultButton"
            Layout.fillWidth: true
            text: AppLocalizations.createNewVaultButton
            highlighted: true
            focus: true
            onClicked: page.screen.createNewVault()
        }
        AppButton {
            objectName: "restoreVaultButton"
            Layout.fillWidth: true
            text: AppLocalizations.restoreVaultButton
            outlined: true
            onClicked: page.screen.restoreVault()
        }
    }
    Component.onCompleted: createButton.forceActiveFocus()
}
