import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// One row of the details dialog: the label in small grey capitals, the
// value beneath with its reveal and copy buttons.
ColumnLayout {
    id: row
    // field, label, name, value, isPassword, canCopy (see PasswordDetailsDialog).
    required property var row
    required property PasswordDetailsDialog details
    // Lets the dialog scroll a focused button into view.
    signal focusedItem(Item item)
    objectName: "detailRow_" + row.field
    spacing: 2

    // Long addresses and URLs break after "@" and "/", not at a hyphen or
    // in the middle of a name (only the shown text changes).
    function breakable(text) {
        return text.replace(/-/g, "\u2011").replace(/([@\/])/g, "$1\u200b")
    }

    Label {
        text: row.row.label
        font.pixelSize: 11
        font.bold: true
        color: "grey"
        Accessible.ignored: true
    }
    RowLayout {
        Layout.fillWidth: true
        Label {
            objectName: "detailValue_" + row.row.field
            Layout.fillWidth: true
            text: row.row.field === "username" || row.row.field === "url" ? row.breakable(row.row.value)
                                                                         : row.row.value
            font.pixelSize: 16
            wrapMode: Text.Wrap
            Accessible.name: row.row.name + ": " + row.row.value
        }
        // The seconds left of the code's period. Drawn only: a screen reader
        // hears the label and the code, not a count every second.
        Item {
            id: countdown
            objectName: "oneTimeCodeCountdown"
            visible: row.row.field === "oneTimeCode"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 40
            implicitHeight: 22
            Accessible.ignored: true
            readonly property int secondsLeft: row.details.oneTimeCodeSecondsLeft
            readonly property int periodSeconds: Math.max(1, row.details.oneTimeCodePeriod)
            Label {
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                text: countdown.secondsLeft
                font.pixelSize: 11
                color: countdown.secondsLeft <= 5 ? "#c62828" : "grey"
                Accessible.ignored: true
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 4
                radius: 2
                color: "#e0e0e0"
                Rectangle {
                    height: parent.height
                    radius: 2
                    width: parent.width * countdown.secondsLeft / countdown.periodSeconds
                    color: countdown.secondsLeft <= 5 ? "#c62828" : "#546e7a"
                }
            }
        }
        AppIconButton {
            objectName: "revealButton"
            Layout.alignment: Qt.AlignTop
            visible: row.row.isPassword
            text: row.details.passwordRevealed ? "🙈" : "👁"
            toolTipText: AppLocalizations.hideShowText
            Accessible.checkable: true
            Accessible.checked: row.details.passwordRevealed
            onClicked: row.details.togglePasswordRevealed()
            onActiveFocusChanged: if (activeFocus) row.focusedItem(this)
        }
        AppIconButton {
            objectName: "copyButton_" + row.row.field
            Layout.alignment: Qt.AlignTop
            visible: row.row.canCopy
            text: "📋"
            toolTipText: AppLocalizations.copyText
            // Four copy buttons share the tooltip; the name says which value.
            accessibleName: AppLocalizations.copyText + " " + row.row.name
            onClicked: row.details.copy(row.row.field)
            onActiveFocusChanged: if (activeFocus) row.focusedItem(this)
        }
    }
}
