import QtQuick

// Creates the view of one open dialog and destroys it when the dialog goes.
Item {
    id: host
    required property QtObject modelData
    property var popup: null

    Component.onCompleted: {
        const component = Qt.createComponent(modelData.viewUrl)
        if (component.status !== Component.Ready) {
            console.warn("Dialog view failed: " + component.errorString())
            return
        }
        popup = component.createObject(host, { dialog: modelData })
        popup.open()
    }
    Component.onDestruction: if (popup) popup.destroy()
}
