import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QuarnelVault

ApplicationWindow {
    id: window
    required property MyApp app
    width: 400
    height: 700
    title: "Quarnel Vault"
    Material.theme: Material.Light
    Material.primary: Material.BlueGrey
    Material.accent: Material.BlueGrey

    function showScreen(screen, operation) {
        return stack.push(screen.viewUrl, { screen: screen }, operation)
    }

    Item {
        id: content
        objectName: "content"
        anchors.fill: parent

        StackView {
            id: stack
            objectName: "stack"
            anchors.fill: parent
            // A message bar at the foot of the window pushes the screen up
            // rather than lying over its controls.
            anchors.bottomMargin: messageBar.screenSpace
            focus: true
        }
    }

    MessageBarView {
        id: messageBar
        objectName: "messageBar"
        messageBar: window.app.navigator.messageBar
        popupAreas: window.openPopupAreas
    }

    // Above the popup layer itself, so open dialogs, the add-options sheet
    // and message bars are covered as well as the screens.
    PrivacyCover {
        objectName: "privacyCover"
        parent: Overlay.overlay.parent
        z: Overlay.overlay.z + 1
        anchors.fill: parent
        sources: [content, Overlay.overlay]
        visible: window.app.isObscured
    }

    Repeater {
        id: dialogHosts
        model: window.app.navigator.dialogs
        delegate: DialogHost {}
    }

    // Where the open dialogs and sheets lie, in the popup layer's coordinates.
    function openPopupAreas() {
        const areas = []
        for (let i = 0; i < dialogHosts.count; ++i) {
            const host = dialogHosts.itemAt(i)
            const frame = host && host.popup && host.popup.visible && host.popup.contentItem
                ? host.popup.contentItem.parent : null
            if (frame)
                areas.push(frame.mapToItem(messageBar.parent, 0, 0, frame.width, frame.height))
        }
        return areas
    }

    Connections {
        target: window.app.navigator
        function onPushed(screen) { window.showScreen(screen, StackView.PushTransition) }
        function onReplaced(screen, removedCount) {
            for (let i = 1; i < removedCount; ++i)
                stack.pop(StackView.Immediate)
            stack.replace(screen.viewUrl, { screen: screen }, StackView.ReplaceTransition)
        }
        function onCleared(screen) {
            stack.clear(StackView.Immediate)
            window.showScreen(screen, StackView.Immediate)
        }
        function onPopped(removedCount) {
            for (let i = 0; i < removedCount; ++i)
                stack.pop(i + 1 < removedCount ? StackView.Immediate : StackView.PopTransition)
            // The screen shown again takes the keyboard back, on the control
            // that last had it there (the row that opened the popped screen).
            if (stack.currentItem)
                stack.currentItem.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    Component.onCompleted: {
        const screens = app.navigator.screens
        for (let i = 0; i < screens.length; ++i)
            showScreen(screens[i], StackView.Immediate)
    }
}
