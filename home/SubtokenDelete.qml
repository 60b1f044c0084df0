import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// Asks before a subtoken is deleted: the person who joined with it loses the property too.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea { anchors.fill: parent } // the list below stays untouched while asking
    }
    Card {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: Theme.spacingXLarge
        Label { text: "¿Eliminar este subtoken?"; font.bold: true; font.pixelSize: Theme.fontSubtitle; color: Theme.text; Layout.fillWidth: true; wrapMode: Text.Wrap }
        WidgetText { widget: root.ui.get("lblDeleteSubtoken"); Layout.fillWidth: true }
        Label {
            Layout.fillWidth: true
            text: "El código dejará de funcionar y quien se registró con él ya no tendrá acceso a la propiedad."
            wrapMode: Text.Wrap
            color: Theme.muted
        }
        RowLayout {
            Layout.fillWidth: true
            ActionButton { text: "Cancelar"; Layout.fillWidth: true; onClicked: root.controller.Return() }
            ActionButton { text: "Eliminar"; highlighted: true; Layout.fillWidth: true; onClicked: root.controller.ConfirmDeleteSubtokenHandled() }
        }
    }
}
