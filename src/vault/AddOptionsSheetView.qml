import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// The add-options sheet, sliding up from the bottom. Up and Down move
// between the choices; Escape or a press outside dismisses it.
Drawer {
    id: sheet
    required property QtObject dialog
    readonly property AddOptionsSheet options: dialog
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 400
    height: column.implicitHeight + 24
    modal: true
    focus: true
    onClosed: if (dialog) dialog.dismiss()

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 4
        Accessible.role: Accessible.Dialog
        Accessible.name: AppLocalizations.addButtonTooltip

        AppButton {
            id: newPasswordButton
            objectName: "newPasswordOption"
            Layout.fillWidth: true
            flat: true
            text: AppLocalizations.newPassword
            contentItem: Label {
                text: "🔑   " + newPasswordButton.text
                verticalAlignment: Text.AlignVCenter
            }
            focus: true
            KeyNavigation.down: newCategoryButton
            onClicked: sheet.options.chooseNewPassword()
        }
        AppButton {
            id: newCategoryButton
            objectName: "newCategoryOption"
            Layout.fillWidth: true
            flat: true
            text: AppLocalizations.newCategory
            contentItem: Label {
                text: "🗂   " + newCategoryButton.text
                verticalAlignment: Text.AlignVCenter
            }
            KeyNavigation.up: newPasswordButton
            onClicked: sheet.options.chooseNewCategory()
        }
    }
    onOpened: newPasswordButton.forceActiveFocus()
}
