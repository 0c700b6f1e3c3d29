import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// One option per idle time as a set of radio choices: the current one is
// checked (drawn and announced as the selected choice) and the focus starts
// on it.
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
            delegate: RadioDelegate {
                id: option
                required property var modelData
                required property int index
                readonly property bool current: modelData.current
                objectName: "autoLockChoice" + modelData.minutes
                Layout.fillWidth: true
                text: modelData.text
                checked: current
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                Keys.onReturnPressed: option.clicked()
                Keys.onEnterPressed: option.clicked()
                onClicked: popup.choice.choose(modelData.minutes)

                FocusRing {
                    objectName: "focusRing"
                    ringRadius: 2
                }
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
