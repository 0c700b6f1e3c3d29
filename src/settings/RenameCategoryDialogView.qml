import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

AppDialog {
    id: popup
    objectName: "renameCategoryDialog"
    readonly property RenameCategoryDialog form: dialog
    title: AppLocalizations.renameCategoryDialogTitle

    contentItem: ColumnLayout {
        AppTextField {
            id: nameField
            objectName: "categoryNameField"
            Layout.fillWidth: true
            label: AppLocalizations.renameCategoryDialogTitle
            text: popup.form ? popup.form.name : ""
            focus: true
            onTextEdited: popup.form.name = text
            onAccepted: popup.form.save()
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "cancelButton"
            text: AppLocalizations.cancelButton
            flat: true
            onClicked: popup.form.cancel()
        }
        AppButton {
            objectName: "saveButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: AppLocalizations.save
            enabled: popup.form ? !popup.form.saving : false
            onClicked: popup.form.save()
        }
    }
    onOpened: nameField.forceActiveFocus()
}
