import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The registration's confirmation: for whom, which home and how much (three decimals, "..."
// while the checkout is about to be rebuilt); the checkout's or a partial amount's.
FadePanel {
    id: root
    property var controller
    readonly property var part: controller.part("pnlConfirmValidation")

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        Accessible.role: Accessible.Button
        Accessible.name: "Cerrar"
        Accessible.onPressAction: root.widget.shown = false
        MouseArea { anchors.fill: parent; onClicked: root.widget.shown = false }
    }
    Card {
        anchors.centerIn: parent
        width: parent.width - 48
        title: "Confirmar registro"
        Label { text: root.part.get("Name").text; textFormat: Text.PlainText; color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label { text: root.part.get("Home").text; textFormat: Text.PlainText; color: Theme.muted; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label { text: root.part.get("Amount").text; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: Theme.fontHeadline; font.bold: true }
        ActionButton {
            Layout.fillWidth: true
            text: "Confirmar"
            highlighted: true
            // The partial registration asks here too; otherwise it is the checkout's.
            onClicked: root.part.get("btnConfirm").text === "RegisterPartialPaymentValidated"
                       ? root.controller.RegisterPartialPaymentValidated() : root.controller.RegisterPaymentValidated()
        }
    }
}
