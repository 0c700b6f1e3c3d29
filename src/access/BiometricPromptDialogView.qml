import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// Shown while the fingerprint reader waits for a finger.
AppDialog {
    id: popup
    objectName: "biometricPromptDialog"

    ColumnLayout {
        width: popup.availableWidth
        spacing: 16

        FingerprintIcon {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 48
            implicitHeight: 48
        }
        Label {
            objectName: "biometricPromptReason"
            Layout.fillWidth: true
            text: popup.dialog.reason
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        AppButton {
            id: cancelButton
            objectName: "biometricPromptCancel"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: AppLocalizations.cancelText
            flat: true
            onClicked: popup.dialog.done()
        }
    }

    onOpened: cancelButton.forceActiveFocus()
}
