import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One charge of the resident's statement on its own: its concept and period, the amount to
// register (fixed for a one-time charge) and the way to add it to the registration.
FadePanel {
    id: root
    property var controller
    readonly property var part: controller.part("pnlSinglePayment")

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
        title: "Pago del residente"
        WidgetText { widget: root.part.get("Concept"); color: Theme.text; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label { text: root.part.get("Period").text; textFormat: Text.PlainText; color: Theme.muted; Layout.fillWidth: true }
        BoundField {
            widget: root.part.get("txtAmount")
            label: "Monto a registrar"
            placeholderText: "Monto"
            enabled: root.part.get("txtAmount").enabled
            inputMethodHints: Qt.ImhFormattedNumbersOnly
        }
        RowLayout {
            Layout.fillWidth: true
            ActionButton { Layout.fillWidth: true; text: "Cerrar"; onClicked: root.widget.shown = false }
            ActionButton {
                Layout.fillWidth: true
                visible: root.part.get("btnValdatePayment").shown
                text: "Validar"
                accessibleName: "Validar " + root.part.get("Concept").text
                highlighted: true
                onClicked: root.controller.ValidateSinglePaymentHandled()
            }
        }
    }
}
