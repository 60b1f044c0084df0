import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// Over the whole screen while a raised alert waits to go out: the seconds left, a note when
// the phone has no position yet, and the way to take the alert back or send it at once.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    widget: ui.get("pnlCountdown")

    Rectangle { anchors.fill: parent; color: Theme.emergencySurface }
    // Taps do not reach the form behind.
    MouseArea { anchors.fill: parent }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: Theme.spacingLarge
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.controller.countdown
            font.pixelSize: Theme.fontGiant
            font.bold: true
            color: Theme.textOnScrim
            Accessible.ignored: true
        }
        PlainLabel {
            id: left
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.ui.get("lblCountdown").text
            color: Theme.textOnScrim
            font.pixelSize: Theme.fontTitle
            Accessible.role: Accessible.AlertMessage
        }
        PlainLabel {
            Layout.fillWidth: true
            visible: root.ui.get("lblNoLocation").shown
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.ui.get("lblNoLocation").text
            color: Theme.warningLight
        }
        ActionButton {
            Layout.fillWidth: true
            text: "Enviar ahora"
            highlighted: true
            onClicked: root.controller.SendNow()
        }
        ActionButton {
            Layout.fillWidth: true
            text: "Cancelar"
            onClicked: root.controller.CancelCountdown()
        }
    }
}
