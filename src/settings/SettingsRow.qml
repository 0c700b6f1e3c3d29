import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// One settings row: symbol, title and optional subtitle, optional trailing
// item. Announced by its title; Space, Enter and Return press it.
ItemDelegate {
    id: row
    // A pictogram before the title (buttons already have an icon property).
    property string symbol: ""
    property string title: ""
    property string subtitle: ""
    property color titleColor: palette.text
    property bool titleBold: false
    property alias trailing: trailingHolder.data
    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    text: title
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: if (enabled) row.clicked()
    Keys.onEnterPressed: if (enabled) row.clicked()

    FocusRing {
        objectName: "focusRing"
        ringRadius: 0
        x: 3
        y: 3
        width: row.width - 6
        height: row.height - 6
    }

    contentItem: RowLayout {
        spacing: 16
        Label {
            text: row.symbol
            font.pixelSize: 20
            color: row.titleColor
            opacity: row.enabled ? 1 : 0.4
            Accessible.ignored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.title
                color: row.titleColor
                font.bold: row.titleBold
                opacity: row.enabled ? 1 : 0.4
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                visible: row.subtitle.length > 0
                text: row.subtitle
                color: "grey"
                font.pixelSize: 13
                opacity: row.enabled ? 1 : 0.6
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: trailingHolder
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            visible: children.length > 0
        }
    }
}
