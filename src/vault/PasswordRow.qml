import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// One row of the home list: key icon, site in bold, a small clock mark when
// the entry has a one-time code, "#n" at the end.
ItemDelegate {
    id: row
    objectName: "passwordRow"
    required property int index
    required property string site
    required property string number
    required property bool hasOneTimeCode
    property bool current: false
    focusPolicy: Qt.NoFocus // the list holds the keyboard focus
    highlighted: current
    text: site
    Accessible.name: hasOneTimeCode ? site + ", " + AppLocalizations.oneTimeCodeMarkText : site

    FocusRing {
        objectName: "focusRing"
        shown: row.current
        ringRadius: 0
        x: 3
        y: 3
        width: row.width - 6
        height: row.height - 6
    }

    contentItem: RowLayout {
        spacing: 12
        Label {
            text: "🔑"
            Accessible.ignored: true
        }
        Label {
            Layout.fillWidth: true
            text: row.site
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            objectName: "oneTimeCodeMark"
            visible: row.hasOneTimeCode
            text: "⏱"
            color: "#546e7a"
            Accessible.ignored: true
            ToolTip.visible: markHover.hovered
            ToolTip.text: AppLocalizations.oneTimeCodeMarkText
            HoverHandler { id: markHover }
        }
        Label {
            text: row.number
            color: "grey"
        }
    }
}
