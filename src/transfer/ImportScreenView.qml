import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QuarnelVault

// Idle: the expected columns and the file button. Importing: a busy
// indicator, the file's name and the row counter. Finished: the outcome,
// the problems in a scrolling card, and the two ways on. Texts composed by a
// catalogue function also read AppLocalizations.localeName, so they are
// composed again when the language changes.
Page {
    id: page
    required property ImportScreen screen
    // The screen object may go before its view; every read is guarded.
    readonly property int importState: screen ? screen.importState : ImportScreen.Idle
    title: AppLocalizations.importPasswordsTitle

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            AppIconButton {
                objectName: "importBackButton"
                text: "←"
                toolTipText: AppLocalizations.goBackButton
                onClicked: if (page.screen) page.screen.backToSettings()
            }
            Label {
                objectName: "importTitle"
                Layout.fillWidth: true
                text: page.title
                font.pixelSize: 20
                elide: Label.ElideRight
            }
        }
    }

    // Idle
    ColumnLayout {
        objectName: "idleView"
        visible: page.importState === ImportScreen.Idle
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16

        FileIcon {
            objectName: "fileIcon"
            Layout.alignment: Qt.AlignHCenter
            Accessible.ignored: true
        }
        Label {
            objectName: "formatTitle"
            Layout.fillWidth: true
            text: AppLocalizations.importCsvFormatTitle
            font.bold: true
            font.pixelSize: 18
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "formatInstructions"
            Layout.fillWidth: true
            text: AppLocalizations.importCsvFormatInstructions
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        AppButton {
            id: selectButton
            objectName: "selectCsvFileButton"
            Layout.fillWidth: true
            text: "📂  " + AppLocalizations.selectCsvFileButton
            Accessible.name: AppLocalizations.selectCsvFileButton
            highlighted: true
            focus: page.importState === ImportScreen.Idle
            onClicked: if (page.screen) page.screen.selectCsvFile()
        }
    }

    // Importing
    ColumnLayout {
        objectName: "importingView"
        visible: page.importState === ImportScreen.Importing
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16

        BusyIndicator {
            objectName: "importBusyIndicator"
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
        }
        Label {
            objectName: "importingText"
            Layout.fillWidth: true
            text: page.screen && AppLocalizations.localeName ? AppLocalizations.importingFromFile(page.screen.displayName) : ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "importProgressText"
            Layout.fillWidth: true
            visible: page.screen ? page.screen.rowsTotal > 0 : false
            text: page.screen && AppLocalizations.localeName ? AppLocalizations.importProgress(page.screen.rowsDone, page.screen.rowsTotal) : ""
            horizontalAlignment: Text.AlignHCenter
        }
        ProgressBar {
            objectName: "importProgressBar"
            Layout.fillWidth: true
            visible: page.screen ? page.screen.rowsTotal > 0 : false
            from: 0
            to: page.screen ? Math.max(1, page.screen.rowsTotal) : 1
            value: page.screen ? page.screen.rowsDone : 0
            Accessible.name: page.screen && AppLocalizations.localeName ? AppLocalizations.importProgress(page.screen.rowsDone, page.screen.rowsTotal) : ""
        }
    }

    // Finished without a result (cannot happen through the service, which
    // always gives one, but the view never shows a blank page).
    Label {
        objectName: "unexpectedErrorText"
        visible: page.importState === ImportScreen.Finished && !(page.screen && page.screen.hasResult)
        anchors.centerIn: parent
        width: parent.width - 48
        text: AppLocalizations.importUnexpectedError
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    // Finished with a result
    ColumnLayout {
        id: finishedView
        objectName: "finishedView"
        readonly property bool hasErrors: page.screen ? page.screen.errors.length > 0 : false
        visible: page.importState === ImportScreen.Finished && page.screen !== null && page.screen.hasResult
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 72
            implicitHeight: 72
            Label {
                objectName: "warningIcon"
                anchors.centerIn: parent
                visible: finishedView.hasErrors
                text: "⚠"
                font.pixelSize: 64
                color: "#FB8C00"
                Accessible.ignored: true
            }
            Rectangle {
                objectName: "successIcon"
                anchors.centerIn: parent
                visible: !finishedView.hasErrors
                width: 64
                height: 64
                radius: 32
                color: "#43A047"
                Label {
                    anchors.centerIn: parent
                    text: "✓"
                    color: "white"
                    font.pixelSize: 40
                    font.bold: true
                }
                Accessible.ignored: true
            }
        }
        Label {
            objectName: "completedTitle"
            Layout.fillWidth: true
            text: AppLocalizations.importCompletedTitle
            font.pixelSize: 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "summaryText"
            Layout.fillWidth: true
            text: page.screen && AppLocalizations.localeName ? AppLocalizations.importSuccessSummary(page.screen.importedCount, page.screen.totalRows) : ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "duplicatesText"
            Layout.fillWidth: true
            visible: page.screen !== null && page.screen.duplicateCount > 0
            text: visible && AppLocalizations.localeName ? AppLocalizations.importDuplicatesSkipped(page.screen.duplicateCount) : ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Pane {
            objectName: "errorCard"
            visible: finishedView.hasErrors
            Layout.fillWidth: true
            Layout.fillHeight: true
            Material.background: "#EEEEEE"
            Material.elevation: 1
            padding: 12

            ColumnLayout {
                anchors.fill: parent
                spacing: 6
                Label {
                    objectName: "errorsHeading"
                    Layout.fillWidth: true
                    text: AppLocalizations.importDetailsAndErrors
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: "#BDBDBD"
                }
                ListView {
                    id: errorList
                    objectName: "errorList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: page.screen ? page.screen.errors : []
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    Accessible.role: Accessible.List
                    Accessible.name: AppLocalizations.importDetailsAndErrors
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Label {
                        required property string modelData
                        width: errorList.width
                        text: "• " + modelData
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.ListItem
                        Accessible.name: modelData
                    }
                }
            }
        }
        Item {
            // Keeps the buttons at the bottom when there is no card.
            visible: !finishedView.hasErrors
            Layout.fillHeight: true
        }
        AppButton {
            id: anotherButton
            objectName: "importAnotherFileButton"
            Layout.fillWidth: true
            text: AppLocalizations.importAnotherFileButton
            highlighted: true
            focus: page.importState === ImportScreen.Finished
            onClicked: if (page.screen) page.screen.importAnotherFile()
        }
        AppButton {
            objectName: "backToSettingsButton"
            Layout.fillWidth: true
            flat: true
            text: AppLocalizations.importBackToSettingsButton
            onClicked: if (page.screen) page.screen.backToSettings()
        }
    }

    onImportStateChanged: {
        if (importState === ImportScreen.Idle)
            selectButton.forceActiveFocus()
        else if (importState === ImportScreen.Finished)
            anotherButton.forceActiveFocus()
    }
    Component.onCompleted: selectButton.forceActiveFocus()
}
