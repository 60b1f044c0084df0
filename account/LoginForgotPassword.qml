import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The login's forgotten-password sheet: its form, then its success view. Its own file, built the
// first time it is shown, so that the login's first frame loads neither it nor Qt Quick Layouts.
Item {
    // The login screen, whose widgets and controller the sheet shows.
    property Item page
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
