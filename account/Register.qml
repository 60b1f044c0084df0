import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

ScreenPage {
    id: page
    readonly property var ui: controller.ui

    FadePanel {
        widget: page.ui.get("RegisterForm")
        anchors.fill: parent
        ScrollView {
            id: scroll
            anchors.fill: parent
            contentWidth: availableWidth
            ColumnLayout {
                width: scroll.availableWidth
                spacing: Theme.spacing
                HeaderBar {
                    title: "Crear una cuenta"
                    backName: "Regresar"
                    onBack: page.controller.Return()
                }
                ColumnLayout {
                    Layout.leftMargin: Theme.spacingXLarge
                    Layout.rightMargin: Theme.spacingXLarge
                    Layout.fillWidth: true
                    spacing: Theme.spacing
                    BoundField { widget: page.ui.get("txtName"); placeholderText: "Nombre" }
                    BoundField { widget: page.ui.get("txtLastName"); placeholderText: "Apellidos" }
                    Label { text: "Fecha de nacimiento"; color: Theme.muted }
                    DatetimeInputView { input: page.controller.dtBirthday; Layout.fillWidth: true }
                    BoundField { widget: page.ui.get("txtEmail"); placeholderText: "Correo electrónico"; inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase }
                    BoundField { widget: page.ui.get("txtPassword"); placeholderText: "Contraseña (al menos 6 caracteres)"; echoMode: TextInput.Password }
                    BoundField { widget: page.ui.get("txtPassword2"); placeholderText: "Repite la contraseña"; echoMode: TextInput.Password }
                    ActionButton { text: "Registrarme"; highlighted: true; Layout.fillWidth: true; Layout.topMargin: Theme.spacingMedium; Layout.bottomMargin: Theme.spacingXLarge; onClicked: page.controller.RegisterHandled() }
                }
            }
        }
    }

    FadePanel {
        widget: page.ui.get("welcome")
        anchors.fill: parent
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingXLarge
            spacing: Theme.spacing
            Item { Layout.fillHeight: true }
            Label { text: "¡Bienvenido a Velmora!"; font.pixelSize: Theme.fontDisplay; font.bold: true; color: Theme.primary; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter; Layout.fillWidth: true }
            Label {
                text: "Tu cuenta está lista. Inicia sesión con tu correo y tu contraseña para registrar tu propiedad."
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.text
                Layout.fillWidth: true
            }
            ActionButton { text: "Iniciar sesión"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.Return() }
            Item { Layout.fillHeight: true }
        }
    }
}
