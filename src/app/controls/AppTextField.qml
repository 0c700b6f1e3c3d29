import QtQuick
import QtQuick.Controls

// A text field announced by its label.
TextField {
    id: control
    property string label: ""
    placeholderText: label
    Accessible.name: label
    selectByMouse: true
}
