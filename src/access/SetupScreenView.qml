import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

Page {
    id: page
    required property SetupScreen screen
    // The screen object may go before its view (a replace animates the old
    // view out after the screen was removed), so every read is guarded.
    readonly property bool busy: screen ? screen.isLoading : false
    readonly property int passwordLength: screen ? screen.password.length : 0
    title: AppLocalizations.setupScreenTitle

    // No back arrow: the cancel button is the way back.
    header: ToolBar {
        Label {
            objectName: "setupTitle"
            anchors.fill: parent
            anchors.leftMargin: 16
            text: page.title
            font.pixelSize: 20
            elide: Label.ElideRight
            verticalAlignment: Qt.AlignVCenter
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroller.availableWidth - 48
            x: 24
            y: Math.max(24, (scroller.availableHeight - implicitHeight) / 2)
            spacing: 12

            Label {
                objectName: "setupDescription"
                Layout.fillWidth: true
                text: AppLocalizations.setupScreenDescription
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            // Neither field submits on Enter: only the save button does.
            AppPasswordField {
                id: passwordField
                objectName: "masterPasswordField"
                Layout.fillWidth: true
                label: AppLocalizations.masterPasswordLabel
                passwordCharacter: "•"
                focus: true
                text: page.screen ? page.screen.password : ""
                onTextChanged: if (page.screen) page.screen.password = text
            }

            // The meter while the password is not empty, blank space of the
            // same 47 pixels otherwise, so nothing below moves.
            Item {
                objectName: "strengthPlaceholder"
                Layout.fillWidth: true
                Layout.preferredHeight: 47
                visible: page.passwordLength === 0
            }
            Item {
                objectName: "strengthMeter"
                Layout.fillWidth: true
                Layout.preferredHeight: 47
                visible: page.passwordLength > 0

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 5
                        radius: 2.5
                        color: "#E0E0E0"
                        Rectangle {
                            objectName: "strengthBar"
                            width: parent.width * (page.screen ? page.screen.strength : 0)
                            height: parent.height
                            radius: parent.radius
                            color: page.screen ? page.screen.strengthColor : "transparent"
                        }
                    }
                    Label {
                        objectName: "strengthLabel"
                        text: page.screen ? page.screen.strengthLabel : ""
                        color: page.screen ? page.screen.strengthColor : "transparent"
                        font.pixelSize: 12
                        font.bold: true
                    }
                }
            }

            AppPasswordField {
                id: confirmField
                objectName: "confirmPasswordField"
                Layout.fillWidth: true
                label: AppLocalizations.confirmPasswordLabel
                passwordCharacter: "•"
                text: page.screen ? page.screen.confirmPassword : ""
                onTextChanged: if (page.screen) page.screen.confirmPassword = text
            }

            AppButton {
                objectName: "saveAndContinueButton"
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: page.busy ? "" : AppLocalizations.saveAndContinueButton
                Accessible.name: AppLocalizations.saveAndContinueButton
                highlighted: true
                enabled: !page.busy
                onClicked: if (page.screen) page.screen.createMasterPassword()

                BusyIndicator {
                    objectName: "saveBusyIndicator"
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    visible: page.busy
                    running: visible
                }
            }
            AppButton {
                objectName: "cancelButton"
                Layout.fillWidth: true
                text: AppLocalizations.cancelButton
                flat: true
                enabled: !page.busy
                onClicked: if (page.screen) page.screen.cancel()
            }
        }
    }

    Component.onCompleted: passwordField.forceActiveFocus()
}
