import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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

        // Why this machine is back here: the service unlinked it and its data
        // was wiped. Stays until dismissed; the passing bar alone is too short.
        Pane {
            objectName: "unlinkedNotice"
            visible: page.screen.showsUnlinkedNotice
            Layout.fillWidth: true
            Material.background: "#FFF3E0"
            Material.elevation: 1
            padding: 12

            ColumnLayout {
                anchors.fill: parent
                spacing: 8
                Label {
                    objectName: "unlinkedNoticeText"
                    Layout.fillWidth: true
                    text: AppLocalizations.deviceUnlinkedNotice
                    wrapMode: Text.Wrap
                }
                AppButton {
                    id: dismissButton
                    objectName: "dismissNoticeButton"
                    Layout.alignment: Qt.AlignRight
                    text: AppLocalizations.closeText
                    outlined: true
                    // A screen reader reaching the button hears what it closes.
                    Accessible.description: AppLocalizations.deviceUnlinkedNotice
                    onClicked: {
                        page.screen.dismissNotice()
                        createButton.forceActiveFocus()
                    }
                }
            }
        }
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
    Component.onCompleted: (page.screen.showsUnlinkedNotice ? dismissButton : createButton).forceActiveFocus()
}
