import QtQuick
import QtQuick.Controls
import QuarnelVault

AppDialog {
    title: "Notice"
    Label {
        objectName: "noticeText"
        text: "Something happened"
    }
}
