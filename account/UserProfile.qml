import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: scroll.availableWidth
            spacing: Theme.spacing
            HeaderBar {
                title: "Mi perfil"
                backName: "Regresar"
                onBack: page.controller.Return()
            }
            WidgetImage { widget: page.ui.get("imgProfile"); radius: 48; Layout.preferredWidth: 96; Layout.preferredHeight: 96; Layout.alignment: Qt.AlignHCenter }
            FadePanel {
                widget: page.ui.get("emailChanged")
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacingXLarge
                Layout.rightMargin: Theme.spacingXLarge
                implicitHeight: notice.implicitHeight + 16
                Rectangle { anchors.fill: parent; radius: Theme.radiusMedium; color: Theme.surface; border.color: Theme.primary }
                Label {
                    id: notice
                    anchors.fill: parent
                    anchors.margins: Theme.spacingMedium
                    text: "Te enviamos un correo para confirmar tu nueva dirección. Seguirás entrando con la anterior hasta que la confirmes."
                    wrapMode: Text.Wrap
                    color: Theme.text
                }
            }
            ColumnLayout {
                Layout.leftMargin: Theme.spacingXLarge
                Layout.rightMargin: Theme.spacingXLarge
                Layout.fillWidth: true
                spacing: Theme.spacing
                BoundField { widget: page.ui.get("txtName"); placeholderText: "Nombre" }
                BoundField { widget: page.ui.get("txtLastName"); placeholderText: "Apellidos" }
                BoundField { widget: page.ui.get("txtEmail"); placeholderText: "Correo electrónico"; inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase }
                BoundField { widget: page.ui.get("txtPhone"); placeholderText: "Teléfono"; inputMethodHints: Qt.ImhDialableCharactersOnly }
                Label { text: "Fecha de nacimiento"; color: Theme.muted }
                DatetimeInputView { input: page.controller.dtBirthday; Layout.fillWidth: true }
                ActionButton { text: "Guardar"; highlighted: true; Layout.fillWidth: true; Layout.topMargin: Theme.spacingMedium; onClicked: page.controller.UpdateUserProfileHandled() }
                ActionButton { text: "Cambiar contraseña"; Layout.fillWidth: true; onClicked: page.controller.ViewChangePassword() }
                ActionButton { text: "Cerrar sesión"; Layout.fillWidth: true; Layout.bottomMargin: Theme.spacingXLarge; onClicked: page.controller.LogOut() }
            }
        }
    }

    FadePanel {
        widget: page.ui.get("pnlChangePassword")
        anchors.fill: parent
        z: 10
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingXLarge
            spacing: Theme.spacing
            Item { Layout.fillHeight: true }
            Label { text: "Nueva contraseña"; font.pixelSize: Theme.fontHeadline; font.bold: true; color: Theme.text }
            Label {
                text: "Al cambiarla tendrás que iniciar sesión de nuevo."
                color: Theme.muted
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            BoundField { widget: page.ui.get("txtNewPassword"); placeholderText: "Nueva contraseña"; echoMode: TextInput.Password }
            BoundField { widget: page.ui.get("txtNewPassword2"); placeholderText: "Repite la contraseña"; echoMode: TextInput.Password }
            ActionButton { text: "Cambiar contraseña"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.ChangePasswordHandled() }
            ActionButton { text: "Cancelar"; Layout.fillWidth: true; onClicked: page.controller.CloseChangePassword() }
            Item { Layout.fillHeight: true }
        }
    }

    FadePanel {
        widget: page.ui.get("pnlPasswordChanged")
        anchors.fill: parent
        z: 20
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingXLarge
            spacing: Theme.spacing
            Item { Layout.fillHeight: true }
            Label { text: "Tu contraseña ha cambiado"; font.pixelSize: Theme.fontHeadline; font.bold: true; color: Theme.primary; Layout.alignment: Qt.AlignHCenter }
            Label {
                text: "Inicia sesión con tu nueva contraseña."
                color: Theme.text
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ActionButton { text: "Iniciar sesión"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.LogOut() }
            Item { Layout.fillHeight: true }
        }
    }
}
