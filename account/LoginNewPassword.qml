import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The login's forced new password: its form, then its success view. Its own file, built the
// first time it is shown, so that the login's first frame loads neither it nor Qt Quick Layouts.
Rectangle {
    // The login screen, whose widgets and controller the form shows.
    property Item page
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
