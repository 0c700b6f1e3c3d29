import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QuarnelVault

// The live categories, each with rename and delete buttons. Tab runs
// through back, then each row's two buttons in order.
Page {
    id: page
    required property ManageCategoriesScreen screen
    readonly property bool loading: screen ? screen.isLoading : false
    readonly property var rows: screen ? screen.categories : []
    title: AppLocalizations.settingsManageCategories

    header: ToolBar {
        Material.background: Material.primary
        Material.foreground: "white"
        RowLayout {
            anchors.fill: parent
            AppIconButton {
                id: backButton
                objectName: "backButton"
                text: "←"
                toolTipText: AppLocalizations.goBackButton
                onClicked: if (page.screen) page.screen.goBack()
            }
            Label {
                objectName: "categoriesTitle"
                Layout.fillWidth: true
                text: page.title
                font.pixelSize: 20
                elide: Label.ElideRight
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: page.loading
        visible: running
    }

    Label {
        objectName: "emptyText"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: !page.loading && page.rows.length === 0
        text: AppLocalizations.noCategoriesCreated
        color: "grey"
        font.pixelSize: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ListView {
        id: list
        objectName: "categoryList"
        anchors.fill: parent
        clip: true
        visible: !page.loading && count > 0
        model: page.rows
        Accessible.role: Accessible.List
        Accessible.name: page.title
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "categoryRow"
            width: ListView.view.width
            focusPolicy: Qt.NoFocus
            text: modelData.name
            Accessible.name: modelData.name
            contentItem: RowLayout {
                spacing: 8
                Label {
                    objectName: "categoryName"
                    Layout.fillWidth: true
                    text: row.modelData.name
                    elide: Text.ElideRight
                }
                AppIconButton {
                    objectName: "renameButton"
                    text: "✏️"
                    toolTipText: AppLocalizations.renameTooltip
                    // Every row has these two buttons: the name tells them apart.
                    accessibleName: AppLocalizations.renameTooltip + " " + row.modelData.name
                    onClicked: page.screen.rename(row.index)
                }
                AppIconButton {
                    objectName: "deleteButton"
                    text: "🗑"
                    Material.foreground: "#c62828"
                    toolTipText: AppLocalizations.deleteText
                    accessibleName: AppLocalizations.deleteText + " " + row.modelData.name
                    onClicked: page.screen.remove(row.index)
                }
            }
        }
        ScrollBar.vertical: ScrollBar {}
    }
    Component.onCompleted: backButton.forceActiveFocus()
}
