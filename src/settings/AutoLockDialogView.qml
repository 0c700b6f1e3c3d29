import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// One option per idle time; the current value is not marked.
AppDialog {
    id: popup
    objectName: "autoLockDialog"
    readonly property AutoLockDialog choice: dialog
    title: AppLocalizations.settingsAutoLock

    contentItem: ColumnLayout {
        spacing: 0
        Repeater {
            id: choicesRepeater
            model: popup.choice ? popup.choice.choices : []
            delegate: AppButton {
                required property var modelData
                required property int index
                objectName: "autoLockChoice" + modelData.minutes
                Layout.fillWidth: true
                flat: true
                text: modelData.text
                contentItem: Label {
                    text: parent.text
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: popup.choice.choose(modelData.minutes)
            }
        }
    }
    onOpened: if (choicesRepeater.count > 0) choicesRepeater.itemAt(0).forceActiveFocus()
}
