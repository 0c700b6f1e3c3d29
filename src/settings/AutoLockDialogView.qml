import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QuarnelVault

// One option per idle time, the current one marked with a check and
// announced as the selected choice; the focus starts on it.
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
                id: option
                required property var modelData
                required property int index
                readonly property bool current: modelData.current
                objectName: "autoLockChoice" + modelData.minutes
                Layout.fillWidth: true
                flat: true
                text: modelData.text
                Accessible.role: Accessible.RadioButton
                Accessible.checkable: true
                Accessible.checked: current
                contentItem: RowLayout {
                    spacing: 12
                    Label {
                        objectName: "currentMark"
                        Layout.preferredWidth: 16
                        text: option.current ? "✓" : ""
                        font.bold: true
                        color: option.Material.accentColor
                        Accessible.ignored: true
                    }
                    Label {
                        Layout.fillWidth: true
                        text: option.text
                        font.bold: option.current
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                onClicked: popup.choice.choose(modelData.minutes)
            }
        }
    }
    onOpened: {
        let start = choicesRepeater.count > 0 ? choicesRepeater.itemAt(0) : null
        for (let i = 0; i < choicesRepeater.count; ++i) {
            if (choicesRepeater.itemAt(i).current)
                start = choicesRepeater.itemAt(i)
        }
        if (start)
            start.forceActiveFocus()
    }
}
