import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: Theme.spacing

        Item { Layout.fillHeight: true }

        Label {
            text: "Velmora"
            font.pixelSize: 34
            font.bold: true
            color: Theme.primary
            Layout.alignment: Qt.AlignHCenter
            MouseArea { anchors.fill: parent; onPressAndHold: page.controller.LoadTest() }
        }
        Label {
            text: "Tu comunidad, segura y conectada"
            color: Theme.muted
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 24
        }

        BoundField {
            objectName: "txtName"
            widget: page.ui.get("txtName")
            placeholderText: "Correo electrónico"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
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
            Layout.topMargin: 8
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
            // The forgotten-password request is not reachable from here yet: the link says so.
            ActionButton {
                text: "¿Olvidaste tu contraseña?"
                flat: true
                comingSoon: true
                Layout.fillWidth: true
                onClicked: page.controller.ShowComingSoon()
            }
        }

        FadePanel {
            widget: page.ui.get("loginSocialAndroid")
            Layout.fillWidth: true
            implicitHeight: androidRow.implicitHeight
            RowLayout {
                id: androidRow
                anchors.fill: parent
                // Twitter sign-in is not offered; Apple's is drawn wherever the device has it.
                ActionButton { text: "Facebook"; visible: page.controller.FacebookAvailable; Layout.fillWidth: true; onClicked: page.controller.LoginFacebookHandled() }
                ActionButton { text: "Apple"; visible: page.controller.AppleAvailable; Layout.fillWidth: true; onClicked: page.controller.LoginAppleIdHandled() }
            }
        }
        FadePanel {
            widget: page.ui.get("loginSocialiOS")
            Layout.fillWidth: true
            implicitHeight: iosRow.implicitHeight
            RowLayout {
                id: iosRow
                anchors.fill: parent
                ActionButton { text: "Facebook"; visible: page.controller.FacebookAvailable; Layout.fillWidth: true; onClicked: page.controller.LoginFacebookHandled() }
                ActionButton { text: "Apple"; visible: page.controller.AppleAvailable; Layout.fillWidth: true; onClicked: page.controller.LoginAppleIdHandled() }
            }
        }

        Item { Layout.fillHeight: true }
    }

    // The forced new password, over the form; built only once it is shown.
    FadePanel {
        id: changePanel
        widget: page.ui.get("pnlChangePassword")
        anchors.fill: parent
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
            anchors.margins: 24
            spacing: Theme.spacing
            Item { Layout.fillHeight: true }
            Label { text: "Nueva contraseña"; font.pixelSize: 22; font.bold: true; color: Theme.text }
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
                }
            }
            FadePanel {
                widget: page.ui.get("successChangedPassword")
                Layout.fillWidth: true
                implicitHeight: 40
                Label { anchors.centerIn: parent; text: "Tu contraseña ha cambiado"; color: Theme.primary }
            }
            Item { Layout.fillHeight: true }
        }
        }
    }

    // The forgotten-password form; built only once it is shown.
    FadePanel {
        id: forgotPanel
        widget: page.ui.get("passwordForgot")
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 160
        Loader {
            anchors.fill: parent
            active: forgotPanel.visible
            sourceComponent: ColumnLayout {
                BoundField { widget: page.ui.get("txtEmailForgot"); placeholderText: "Correo electrónico"; Layout.margins: 24 }
                ActionButton { text: "Recuperar contraseña"; Layout.fillWidth: true; Layout.margins: 24; onClicked: page.controller.ForgotPasswordHandled() }
            }
        }
    }
    FadePanel {
        widget: page.ui.get("successForgot")
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: 48
        width: parent.width
        Label { anchors.centerIn: parent; text: "Te enviamos un correo para recuperar tu contraseña"; color: Theme.primary }
    }
}
