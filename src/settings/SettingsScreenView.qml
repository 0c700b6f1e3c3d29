import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QuarnelVault

// The settings rows in one scrolling list, then the name and version.
// Tab runs through back, the rows and the switch in order.
Page {
    id: page
    required property SettingsScreen screen
    title: AppLocalizations.settingsButtonTooltip

    header: ToolBar {
        Material.background: Material.primary
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            AppIconButton {
                objectName: "backButton"
                text: "←"
                toolTipText: AppLocalizations.goBackButton
                onClicked: if (page.screen) page.screen.goBack()
            }
            Label {
                objectName: "settingsTitle"
                Layout.fillWidth: true
                text: page.title
                font.pixelSize: 20
                elide: Label.ElideRight
            }
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 0

            SettingsRow {
                id: lockRow
                objectName: "lockRow"
                symbol: "🔒"
                title: AppLocalizations.settingsLockApp
                subtitle: AppLocalizations.settingsLockAppSubtitle
                focus: true
                onClicked: page.screen.lockApp()
            }
            MenuSeparator { Layout.fillWidth: true }
            SettingsRow {
                objectName: "manageCategoriesRow"
                symbol: "🗂️"
                title: AppLocalizations.settingsManageCategories
                subtitle: AppLocalizations.settingsManageCategoriesSubtitle
                onClicked: page.screen.openManageCategories()
            }
            MenuSeparator { Layout.fillWidth: true }
            SettingsRow {
                objectName: "syncTokenRow"
                symbol: "☁️"
                title: AppLocalizations.settingsSyncToken
                subtitle: page.screen ? page.screen.syncTokenSubtitle : ""
                enabled: page.screen && page.screen.isSyncTokenAvailable
                onClicked: page.screen.openApiTokenDialog()
                trailing: BusyIndicator {
                    width: 24
                    height: 24
                    visible: running
                    running: page.screen ? page.screen.isConnecting : false
                }
            }
            MenuSeparator { Layout.fillWidth: true }
            SettingsRow {
                objectName: "importRow"
                symbol: "📥"
                title: AppLocalizations.settingsImportFromCsv
                subtitle: AppLocalizations.settingsImportFromCsvSubtitle
                enabled: page.screen && page.screen.isImportAvailable
                onClicked: page.screen.openImport()
            }
            MenuSeparator { Layout.fillWidth: true }
            SettingsRow {
                objectName: "exportRow"
                symbol: "📤"
                title: AppLocalizations.settingsExportVault
                subtitle: AppLocalizations.settingsExportVaultSubtitle
                enabled: page.screen && !page.screen.isExporting
                onClicked: page.screen.startExport()
                trailing: BusyIndicator {
                    objectName: "exportBusy"
                    width: 24
                    height: 24
                    visible: running
                    running: page.screen ? page.screen.isExporting : false
                }
            }
            MenuSeparator { Layout.fillWidth: true }
            SettingsRow {
                objectName: "autoLockRow"
                symbol: "⏱️"
                title: AppLocalizations.settingsAutoLock
                subtitle: page.screen ? page.screen.autoLockSubtitle : ""
                onClicked: page.screen.showAutoLockDialog()
            }
            MenuSeparator {
                Layout.fillWidth: true
                visible: biometricRow.visible
            }
            SettingsRow {
                id: biometricRow
                objectName: "biometricRow"
                symbol: "👆"
                title: AppLocalizations.settingsBiometricUnlock
                subtitle: AppLocalizations.settingsBiometricUnlockSubtitle
                visible: page.screen ? page.screen.isBiometricSupported : false
                // The row and the switch are one control: pressing the row
                // flips the switch.
                onClicked: biometricSwitch.toggle()
                trailing: Switch {
                    id: biometricSwitch
                    objectName: "biometricSwitch"
                    focusPolicy: Qt.NoFocus
                    checked: page.screen ? page.screen.isBiometricEnabled : false
                    Accessible.name: AppLocalizations.settingsBiometricUnlock
                    onToggled: flip()
                    function flip() {
                        const wanted = checked
                        // The screen decides; the switch shows its answer.
                        checked = Qt.binding(() => page.screen ? page.screen.isBiometricEnabled : false)
                        page.screen.handleBiometricSwitch(wanted)
                    }
                    function toggle() {
                        checked = !checked
                        flip()
                    }
                }
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: biometricSwitch.checked
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: 4
                color: "#e0e0e0"
            }
            SettingsRow {
                objectName: "closeVaultRow"
                symbol: "⏏"
                title: AppLocalizations.settingsCloseAndResetVault
                titleColor: "#c62828"
                titleBold: true
                onClicked: page.screen.showCloseVaultDialog()
            }
            MenuSeparator { Layout.fillWidth: true }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                spacing: 4
                Label {
                    objectName: "appName"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Quarnel Vault"
                    font.bold: true
                    color: "grey"
                }
                Label {
                    objectName: "versionText"
                    Layout.alignment: Qt.AlignHCenter
                    text: page.screen ? page.screen.versionText : ""
                    font.pixelSize: 12
                    color: "grey"
                }
            }
        }
    }
    Component.onCompleted: lockRow.forceActiveFocus()
}
