import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QuarnelVault

// The unlocked vault: title, search, category chips, the entry list and the
// add button. Tab runs through them in that order. Ctrl+F goes to the search
// field (Escape there clears it, Down moves into the list), Ctrl+N opens a
// new entry.
Page {
    id: page
    required property MyHomePage screen
    title: AppLocalizations.homeScreenTitle

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Pane {
            Layout.fillWidth: true
            Material.background: Material.primary
            Material.foreground: "white"
            Material.elevation: 2
            padding: 8

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            objectName: "homeTitle"
                            Layout.fillWidth: true
                            text: AppLocalizations.homeScreenTitle
                            font.pixelSize: 20
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "homeSubtitle"
                            Layout.fillWidth: true
                            text: page.screen.subtitle
                            font.pixelSize: 13
                            opacity: 0.85
                            elide: Text.ElideRight
                        }
                    }
                    AppIconButton {
                        id: syncButton
                        objectName: "syncButton"
                        // Before the device is linked the button stays in
                        // the Tab order, drawn dimmed and announced as
                        // unavailable; its tooltip and a press say why.
                        readonly property bool accessibleUnavailable: !page.screen.hasApiToken
                        readonly property string accessibleDescription:
                            accessibleUnavailable ? AppLocalizations.syncNeedsTokenTooltip : ""
                        text: "🔄"
                        toolTipText: AppLocalizations.syncButtonTooltip
                        ToolTip.text: accessibleUnavailable ? accessibleDescription : toolTipText
                        Accessible.description: accessibleDescription
                        contentItem.opacity: accessibleUnavailable ? 0.45 : 1
                        enabled: !page.screen.isSyncing
                        onClicked: page.screen.synchronize()
                    }
                    AppIconButton {
                        objectName: "settingsButton"
                        text: "⚙️"
                        toolTipText: AppLocalizations.settingsButtonTooltip
                        onClicked: page.screen.openSettings()
                    }
                }

                AppTextField {
                    id: searchField
                    objectName: "searchField"
                    Layout.fillWidth: true
                    label: AppLocalizations.searchBySiteHint
                    text: page.screen.searchText
                    leftPadding: searchIcon.width + 12
                    rightPadding: clearButton.visible ? clearButton.width + 4 : 8
                    Material.accent: "white"
                    focus: true
                    onTextEdited: page.screen.searchText = text
                    Keys.onEscapePressed: (event) => {
                        event.accepted = text.length > 0
                        page.screen.clearSearch()
                    }
                    Keys.onDownPressed: {
                        if (list.count > 0) {
                            if (list.currentIndex < 0)
                                list.currentIndex = 0
                            list.forceActiveFocus(Qt.TabFocusReason)
                        }
                    }

                    Label {
                        id: searchIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: "🔍"
                        Accessible.ignored: true
                    }
                    AppIconButton {
                        id: clearButton
                        objectName: "clearSearchButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: searchField.text.length > 0
                        text: "✖"
                        toolTipText: AppLocalizations.clearSearchButtonTooltip
                        onClicked: {
                            page.screen.clearSearch()
                            searchField.forceActiveFocus()
                        }
                    }
                }
            }
        }

        // A newer version was found; the texts are fixed, not localized.
        Rectangle {
            objectName: "updateBanner"
            Layout.fillWidth: true
            visible: page.screen.hasUpdate
            implicitHeight: bannerLayout.implicitHeight + 16
            color: "#E3F2FD"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: page.screen.updateText

            RowLayout {
                id: bannerLayout
                anchors.fill: parent
                anchors.margins: 8
                spacing: 8
                Label {
                    text: "ℹ️"
                    font.pixelSize: 20
                    Accessible.ignored: true
                }
                Label {
                    objectName: "updateText"
                    Layout.fillWidth: true
                    text: page.screen.updateText
                    wrapMode: Text.Wrap
                }
                AppButton {
                    objectName: "updateNowButton"
                    text: AppLocalizations.updateNowButton
                    flat: true
                    onClicked: page.screen.openUpdate()
                }
                AppButton {
                    objectName: "updateLaterButton"
                    text: AppLocalizations.updateLaterButton
                    flat: true
                    onClicked: {
                        // The banner goes with this button: the focus
                        // moves on to the search rather than staying hidden.
                        if (activeFocus)
                            searchField.forceActiveFocus(Qt.TabFocusReason)
                        page.screen.dismissUpdate()
                    }
                }
            }
        }

        CategoryChipBar {
            objectName: "categoryBar"
            Layout.fillWidth: true
            visible: !page.screen.isLoading
            screen: page.screen
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "loadingIndicator"
                anchors.centerIn: parent
                running: page.screen.isLoading
                visible: running
            }

            ListView {
                id: list
                objectName: "passwordList"
                anchors.fill: parent
                clip: true
                visible: !page.screen.isLoading && count > 0
                model: page.screen.passwordModel
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightFollowsCurrentItem: true
                Accessible.role: Accessible.List
                Accessible.name: page.screen.subtitle
                // Arriving from the keyboard lands on the first row.
                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                Keys.onReturnPressed: openCurrent()
                Keys.onEnterPressed: openCurrent()
                Keys.onSpacePressed: openCurrent()
                function openCurrent() {
                    if (currentIndex >= 0)
                        page.screen.openDetails(currentIndex)
                }
                delegate: PasswordRow {
                    width: ListView.view.width
                    current: ListView.isCurrentItem && list.activeFocus
                    onClicked: {
                        list.currentIndex = index
                        page.screen.openDetails(index)
                    }
                }
                ScrollBar.vertical: ScrollBar {}
            }

            Label {
                objectName: "emptyText"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: !page.screen.isLoading && page.screen.emptyText.length > 0
                text: page.screen.emptyText
                color: "grey"
                font.pixelSize: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            Rectangle {
                objectName: "syncCover"
                anchors.fill: parent
                visible: page.screen.isSyncing
                color: "#99000000"
                MouseArea { anchors.fill: parent } // the list beneath stays untouched
                ColumnLayout {
                    anchors.centerIn: parent
                    BusyIndicator {
                        Layout.alignment: Qt.AlignHCenter
                        running: parent.parent.visible
                    }
                    Label {
                        text: AppLocalizations.syncingMessage
                        color: "white"
                    }
                }
            }
        }
    }

    // Only while this screen is on top; an open dialog holds them back.
    Shortcut {
        sequences: [StandardKey.Find]
        enabled: page.StackView.status === StackView.Active
        onActivated: {
            searchField.forceActiveFocus(Qt.ShortcutFocusReason)
            searchField.selectAll()
        }
    }
    Shortcut {
        sequences: [StandardKey.New]
        enabled: page.StackView.status === StackView.Active
        onActivated: page.screen.newPassword()
    }

    AppIconButton {
        id: addButton
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        text: "+"
        font.pixelSize: 28
        toolTipText: AppLocalizations.addButtonTooltip
        Material.foreground: "white"
        background: Rectangle {
            radius: width / 2
            color: Material.color(Material.BlueGrey)
        }
        focusRingRadius: width / 2
        onClicked: page.screen.showAddOptions()
    }
}
