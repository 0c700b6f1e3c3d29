import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// One row of the details dialog: the label in small grey capitals, the
// value beneath with its reveal and copy buttons.
ColumnLayout {
    id: row
    required property var modelData
    required property PasswordDetailsDialog details
    objectName: "detailRow_" + modelData.field
    spacing: 2

    Label {
        text: row.modelData.label
        font.pixelSize: 11
        font.bold: true
        color: "grey"
        Accessible.ignored: true
    }
    RowLayout {
        Layout.fillWidth: true
        Label {
            objectName: "detailValue_" + row.modelData.field
            Layout.fillWidth: true
            text: row.modelData.value
            font.pixelSize: 16
            wrapMode: Text.Wrap
            Accessible.name: row.modelData.label + ": " + text
        }
        AppIconButton {
            objectName: "revealButton"
            visible: row.modelData.isPassword
            text: row.details.passwordRevealed ? "🙈" : "👁"
            toolTipText: AppLocalizations.hideShowText
            Accessible.checkable: true
            Accessible.checked: row.details.passwordRevealed
            onClicked: row.details.togglePasswordRevealed()
        }
        AppIconButton {
            objectName: "copyButton_" + row.modelData.field
            visible: row.modelData.canCopy
            text: "📋"
            toolTipText: AppLocalizations.copyText
            onClicked: row.details.copy(row.modelData.field)
        }
    }
}
