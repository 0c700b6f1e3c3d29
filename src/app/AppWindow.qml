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
            focus: true
        }
    }

    PrivacyCover {
        objectName: "privacyCover"
        anchors.fill: parent
        source: content
        visible: window.app.isObscured
    }

    MessageBarView {
        objectName: "messageBar"
        messageBar: window.app.navigator.messageBar
    }

    Repeater {
        model: window.app.navigator.dialogs
        delegate: DialogHost {}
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
        }
    }

    Component.onCompleted: {
        const screens = app.navigator.screens
        for (let i = 0; i < screens.length; ++i)
            showScreen(screens[i], StackView.Immediate)
    }
}
