import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingXLarge
        spacing: Theme.spacing

        Item { Layout.fillHeight: true }

        Label {
            text: "Velmora"
            font.pixelSize: Theme.fontCode
            font.bold: true
            color: Theme.primary
            Layout.alignment: Qt.AlignHCenter
            MouseArea { anchors.fill: parent; onPressAndHold: page.controller.LoadTest() }
        }
        Label {
            text: "Tu comunidad, segura y conectada"
            color: Theme.muted
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: Theme.spacingXLarge
        }

        BoundField {
            objectName: "txtName"
            widget: page.ui.get("txtName")
            placeholderText: "Correo electrónico"
            // Two distinct flags added, not or-ed: Qt 6.4 compiles a sum ahead of time, not an or.
            inputMethodHints: Qt.ImhEmailCharactersOnly + Qt.ImhNoAutoUppercase
        }
        BoundField {
            objectName: "txtPassword"
            widget: page.ui.get("txtPassword")
            placeholderText: "Contraseña"
            echoMode: TextInput.Password
            onAccepted: page.controller.LoginUserHandled()
        }
        ActionButton {
            text: "Iniciar sesión"
            highlighted: true
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingMedium
            onClicked: page.controller.LoginUserHandled()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            ActionButton {
                text: "Crear una cuenta"
                flat: true
                comingSoon: !page.controller.IsBuilt("Register")
                Layout.fillWidth: true
                onClicked: page.controller.RegisterUser()
            }
            ActionButton {
                text: "¿Olvidaste tu contraseña?"
                flat: true
                Layout.fillWidth: true
                onClicked: page.controller.ShowForgotPassword()
            }
        }

        // Each row of sign-ins is shown on one platform only: it is built once shown.
        FadePanel {
            id: androidPanel
            widget: page.ui.get("loginSocialAndroid")
            Layout.fillWidth: true
            implicitHeight: androidRow.implicitHeight
            LazyItem {
                id: androidRow
                anchors.fill: parent
                wanted: androidPanel.shown
                sourceComponent: RowLayout {
                    // Twitter sign-in is not offered; Apple's is drawn wherever the device has it.
                    ActionButton { text: "Facebook"; visible: page.controller.FacebookAvailable; Layout.fillWidth: true; onClicked: page.controller.LoginFacebookHandled() }
                    ActionButton { text: "Apple"; visible: page.controller.AppleAvailable; Layout.fillWidth: true; onClicked: page.controller.LoginAppleIdHandled() }
                }
            }
        }
        FadePanel {
            id: iosPanel
            widget: page.ui.get("loginSocialiOS")
            Layout.fillWidth: true
            implicitHeight: iosRow.implicitHeight
            LazyItem {
                id: iosRow
                anchors.fill: parent
                wanted: iosPanel.shown
                sourceComponent: RowLayout {
                    ActionButton { text: "Facebook"; visible: page.controller.FacebookAvailable; Layout.fillWidth: true; onClicked: page.controller.LoginFacebookHandled() }
                    ActionButton { text: "Apple"; visible: page.controller.AppleAvailable; Layout.fillWidth: true; onClicked: page.controller.LoginAppleIdHandled() }
                }
            }
        }

        Item { Layout.fillHeight: true }
    }

    // The forced new password, over the form; built only once it is shown.
    FadePanel {
        id: changePanel
        widget: page.ui.get("pnlChangePassword")
        anchors.fill: parent
        z: 10
        Loader {
            anchors.fill: parent
            active: changePanel.visible
            sourceComponent: changePasswordForm
        }
    }
    Component {
        id: changePasswordForm
        Rectangle {
        color: Theme.background
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingXLarge
            spacing: Theme.spacing
            Item { Layout.fillHeight: true }
            Label { text: "Nueva contraseña"; font.pixelSize: Theme.fontHeadline; font.bold: true; color: Theme.text }
            FadePanel {
                widget: page.ui.get("passwordChanged")
                Layout.fillWidth: true
                implicitHeight: changeForm.implicitHeight
                ColumnLayout {
                    id: changeForm
                    anchors.fill: parent
                    spacing: Theme.spacing
                    BoundField { widget: page.ui.get("txtNewPassword"); placeholderText: "Nueva contraseña"; echoMode: TextInput.Password }
                    BoundField { widget: page.ui.get("txtNewPassword2"); placeholderText: "Repite la contraseña"; echoMode: TextInput.Password }
                    ActionButton { text: "Cambiar contraseña"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.ChangePasswordHandled() }
                    ActionButton { text: "Cancelar"; flat: true; Layout.fillWidth: true; onClicked: page.controller.CancelChangePassword() }
                }
            }
            FadePanel {
                widget: page.ui.get("successChangedPassword")
                Layout.fillWidth: true
                implicitHeight: changedColumn.implicitHeight
                ColumnLayout {
                    id: changedColumn
                    anchors.fill: parent
                    spacing: Theme.spacing
                    Label { text: "Tu contraseña ha cambiado"; color: Theme.primary; Layout.alignment: Qt.AlignHCenter }
                    ActionButton { text: "Iniciar sesión"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.CloseChangePassword() }
                }
            }
            Item { Layout.fillHeight: true }
        }
        }
    }

    // The forgotten-password sheet: its form, then its success view; built only once it is shown.
    FadePanel {
        id: forgotSheet
        widget: page.ui.get("pnlForgotPassword")
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 230
        z: 5
        Rectangle { anchors.fill: parent; color: Theme.background; border.color: Theme.divider }
        Loader {
            anchors.fill: parent
            active: forgotSheet.visible
            sourceComponent: Item {
                FadePanel {
                    widget: page.ui.get("passwordForgot")
                    anchors.fill: parent
                    ColumnLayout {
                        anchors.fill: parent
                        spacing: Theme.spacing
                        Label { text: "Recuperar contraseña"; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text; Layout.leftMargin: Theme.spacingXLarge; Layout.topMargin: Theme.spacing }
                        Label { text: "Te enviaremos una contraseña temporal a tu correo."; color: Theme.muted; wrapMode: Text.Wrap; Layout.fillWidth: true; Layout.leftMargin: Theme.spacingXLarge; Layout.rightMargin: Theme.spacingXLarge }
                        BoundField { widget: page.ui.get("txtEmailForgot"); placeholderText: "Correo electrónico"; inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase; Layout.leftMargin: Theme.spacingXLarge; Layout.rightMargin: Theme.spacingXLarge }
                        RowLayout {
                            Layout.leftMargin: Theme.spacingXLarge
                            Layout.rightMargin: Theme.spacingXLarge
                            Layout.bottomMargin: Theme.spacing
                            ActionButton { text: "Cancelar"; Layout.preferredWidth: 112; onClicked: page.controller.CloseForgotPassword() }
                            ActionButton { text: "Recuperar contraseña"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.ForgotPasswordHandled() }
                        }
                    }
                }
                FadePanel {
                    widget: page.ui.get("successForgot")
                    anchors.fill: parent
                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: Theme.spacingXLarge
                        spacing: Theme.spacing
                        Label {
                            text: "Te enviamos un correo para recuperar tu contraseña"
                            color: Theme.primary
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            Layout.fillWidth: true
                        }
                        ActionButton { text: "Cerrar"; Layout.fillWidth: true; onClicked: page.controller.CloseForgotPassword() }
                    }
                }
            }
        }
    }
}
