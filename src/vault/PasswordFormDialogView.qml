import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuarnelVault

// The entry editor. Escape cancels (not while saving); a press outside does
// not close it, so nothing typed is lost by a stray click.
AppDialog {
    id: popup
    readonly property PasswordFormDialog form: dialog
    readonly property bool saving: form.saving
    title: form.title
    closePolicy: saving ? Popup.NoAutoClose : Popup.CloseOnEscape

    contentItem: ScrollView {
        id: scroller
        clip: true
        contentWidth: availableWidth
        // Keeps the row buttons clear of the scroll bar laid over the edge.
        rightPadding: ScrollBar.vertical.width

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 8

            AppTextField {
                id: siteField
                objectName: "siteField"
                Layout.fillWidth: true
                label: AppLocalizations.nameText
                text: popup.form.site
                readOnly: popup.saving
                focus: true
                onTextEdited: popup.form.site = text
            }
            AppTextField {
                objectName: "urlField"
                Layout.fillWidth: true
                label: AppLocalizations.urlOptional
                text: popup.form.url
                readOnly: popup.saving
                inputMethodHints: Qt.ImhUrlCharactersOnly
                onTextEdited: popup.form.url = text
            }
            AppTextField {
                objectName: "usernameField"
                Layout.fillWidth: true
                label: AppLocalizations.usernameOrEmail
                text: popup.form.username
                readOnly: popup.saving
                onTextEdited: popup.form.username = text
            }
            AppPasswordField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                label: AppLocalizations.passwordText
                text: popup.form.password
                readOnly: popup.saving
                revealed: popup.form.passwordVisible
                rightPadding: passwordButtons.width + 4
                onTextEdited: popup.form.password = text

                Row {
                    id: passwordButtons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    AppIconButton {
                        objectName: "generateButton"
                        text: "🎲"
                        toolTipText: AppLocalizations.generatePasswordText
                        enabled: !popup.saving
                        onClicked: popup.form._generateAndSetPassword()
                    }
                    AppIconButton {
                        id: showHideButton
                        objectName: "showHideButton"
                        text: popup.form.passwordVisible ? "🙈" : "👁"
                        toolTipText: AppLocalizations.hideShowText
                        enabled: !popup.saving
                        Accessible.checkable: true
                        Accessible.checked: popup.form.passwordVisible
                        onClicked: popup.form.togglePasswordVisible()
                    }
                }
            }

            ColumnLayout {
                objectName: "strengthMeter"
                Layout.fillWidth: true
                visible: popup.form.password.length > 0
                spacing: 4
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: "#e0e0e0"
                    Rectangle {
                        width: parent.width * popup.form.strength
                        height: parent.height
                        radius: parent.radius
                        color: popup.form.strengthColor
                    }
                }
                Label {
                    objectName: "strengthLabel"
                    text: popup.form.strengthLabel
                    color: popup.form.strengthColor
                    font.bold: true
                }
            }

            AppTextArea {
                id: notesField
                objectName: "notesField"
                Layout.fillWidth: true
                // At least 3 lines, growing with the text up to 250 lines.
                readonly property real lineHeight: fontMetrics.lineSpacing
                Layout.preferredHeight: Math.max(3 * lineHeight,
                                                 Math.min(contentHeight, 250 * lineHeight))
                                        + topPadding + bottomPadding
                label: AppLocalizations.notesLabelText
                text: popup.form.notes
                readOnly: popup.saving
                // Tab moves on; typing a tab into notes is not needed.
                KeyNavigation.priority: KeyNavigation.BeforeItem
                KeyNavigation.tab: oneTimeCodeField
                KeyNavigation.backtab: showHideButton
                onTextChanged: if (text !== popup.form.notes) popup.form.notes = text
                FontMetrics {
                    id: fontMetrics
                    font: notesField.font
                }
            }

            AppTextField {
                id: oneTimeCodeField
                objectName: "oneTimeCodeSecretField"
                Layout.fillWidth: true
                label: AppLocalizations.oneTimeCodeSecretLabel
                text: popup.form.oneTimeCodeSecret
                readOnly: popup.saving
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                rightPadding: qrButton.width + 4
                onTextEdited: popup.form.oneTimeCodeSecret = text

                AppIconButton {
                    id: qrButton
                    objectName: "readQrCodeButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: popup.form.readingQrCode ? "⏳" : "▦"
                    toolTipText: AppLocalizations.oneTimeCodeReadQrTooltip
                    enabled: !popup.saving && !popup.form.readingQrCode
                    onClicked: popup.form.readQrCode()
                }
            }

            Label {
                text: AppLocalizations.categotyText
                font.pixelSize: 12
                color: "grey"
                Accessible.ignored: true
            }
            AppComboBox {
                id: categoryBox
                objectName: "categoryBox"
                Layout.fillWidth: true
                label: AppLocalizations.categotyText
                model: popup.form.categoryNames
                currentIndex: popup.form.categoryIndex
                displayText: currentIndex < 0 ? AppLocalizations.noCategotyText : currentText
                enabled: !popup.saving
                onActivated: (index) => popup.form.selectCategoryAt(index)
            }
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "cancelButton"
            text: AppLocalizations.cancelText
            flat: true
            enabled: !popup.saving
            onClicked: popup.form.cancel()
        }
        AppButton {
            id: saveButton
            objectName: "saveButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: AppLocalizations.save
            enabled: !popup.saving
            highlighted: true
            contentItem: Item {
                implicitWidth: Math.max(saveLabel.implicitWidth, 24)
                implicitHeight: Math.max(saveLabel.implicitHeight, 24)
                Label {
                    id: saveLabel
                    anchors.centerIn: parent
                    text: saveButton.text
                    visible: !popup.saving
                    color: "white"
                }
                BusyIndicator {
                    objectName: "savingIndicator"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    running: popup.saving
                    visible: running
                }
            }
            onClicked: popup.form.save()
        }
    }
    onOpened: siteField.forceActiveFocus()
}
