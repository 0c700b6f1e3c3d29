import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

Page {
    id: page
    required property RestoreScreen screen
    // The screen object may go before its view (a replace animates the old
    // view out after the screen was removed), so every read is guarded.
    readonly property bool busy: screen ? screen.isRestoring : false
    title: AppLocalizations.restoreScreenTitle

    header: ToolBar {
        Label {
            objectName: "restoreTitle"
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
                objectName: "restoreDescription"
                Layout.fillWidth: true
                text: AppLocalizations.restoreScreenDescription
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            AppTextField {
                id: tokenField
                objectName: "apiTokenField"
                Layout.fillWidth: true
                label: AppLocalizations.apiTokenLabel
                focus: true
                readOnly: page.busy
                text: page.screen ? page.screen.token : ""
                onTextChanged: if (page.screen) page.screen.token = text
            }

            AppPasswordField {
                id: passwordField
                objectName: "masterPasswordField"
                Layout.fillWidth: true
                label: AppLocalizations.masterPasswordLabel
                passwordCharacter: "•"
                readOnly: page.busy
                text: page.screen ? page.screen.password : ""
                onTextChanged: if (page.screen) page.screen.password = text
                onAccepted: if (page.screen && !page.busy) page.screen.restoreAndSync()
            }

            BusyIndicator {
                objectName: "restoreBusyIndicator"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                visible: page.busy
                running: visible
            }
            AppButton {
                objectName: "restoreAndSyncButton"
                Layout.fillWidth: true
                Layout.topMargin: 12
                visible: !page.busy
                text: AppLocalizations.restoreAndSyncButton
                highlighted: true
                onClicked: if (page.screen) page.screen.restoreAndSync()
            }
            AppButton {
                objectName: "goBackButton"
                Layout.fillWidth: true
                visible: !page.busy
                text: AppLocalizations.goBackButton
                flat: true
                onClicked: if (page.screen) page.screen.goBack()
            }
        }
    }

    Component.onCompleted: tokenField.forceActiveFocus()
}
