import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

AppDialog {
    id: popup
    readonly property NewCategoryDialog form: dialog
    title: AppLocalizations.newCategory
    closePolicy: Popup.CloseOnEscape

    contentItem: ColumnLayout {
        AppTextField {
            id: nameField
            objectName: "categoryNameField"
            Layout.fillWidth: true
            label: AppLocalizations.newCategory
            text: popup.form.name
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
            enabled: !popup.form.saving
            onClicked: popup.form.save()
        }
    }
    onOpened: nameField.forceActiveFocus()
}
