import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A charge's detail over the statement: status, amounts, period, a service's readings with
// its picture, and what can be done with it.
FadePanel {
    id: root
    property var controller
    readonly property var detail: controller.part("pnlDetail")

    function text(name) { return root.detail.get(name).text }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        Accessible.role: Accessible.Button
        Accessible.name: "Cerrar"
        Accessible.onPressAction: root.controller.Return()
        MouseArea { anchors.fill: parent; onClicked: root.controller.Return() }
    }

    Card {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingMedium
        padding: 14
        title: root.text("AditionalInfo")

        Label { text: root.text("Concept"); textFormat: Text.PlainText; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text; Layout.fillWidth: true; wrapMode: Text.Wrap }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: status.implicitHeight + 12
            radius: Theme.radiusMedium
            color: root.detail.get("Status").color.a > 0 ? Theme.tone(root.detail.get("Status").color) : Theme.muted
            Label { id: status; anchors.centerIn: parent; width: parent.width - 12; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: root.text("Status"); textFormat: Text.PlainText; color: Theme.textOnPrimary; font.bold: true }
        }
        GridLayout {
            columns: 2
            Layout.fillWidth: true
            Label { text: "Periodo"; color: Theme.muted }
            Label { text: root.text("Period"); textFormat: Text.PlainText; color: Theme.text }
            Label { text: "Por pagar"; color: Theme.muted }
            Label { text: root.text("PendingAmount"); textFormat: Text.PlainText; color: Theme.text; font.bold: true }
            Label { text: "Importe"; color: Theme.muted }
            Label { text: root.text("Amount"); textFormat: Text.PlainText; color: Theme.text }
        }
        RowLayout {
            visible: root.text("CurrentService") !== "0" && root.text("CurrentService") !== ""
            Layout.fillWidth: true
            WidgetImage { widget: root.detail.get("ImageService"); Layout.preferredWidth: 56; Layout.preferredHeight: 56; radius: Theme.radiusMedium }
            ColumnLayout {
                Label { text: "Consumo: " + root.text("Quantity"); textFormat: Text.PlainText; color: Theme.text }
                Label { text: "Lectura anterior " + root.text("BeforeService") + " · actual " + root.text("CurrentService"); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontSmall }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            ActionButton { Layout.fillWidth: true; visible: root.detail.get("btnUploadPay").shown; text: "Comprobante"; onClicked: root.controller.UploadCurrentHandled() }
            ActionButton { Layout.fillWidth: true; visible: root.detail.get("btnPay").shown; text: "Pagar"; highlighted: true; onClicked: root.controller.PayCurrentHandled() }
        }
        ActionButton { Layout.fillWidth: true; flat: true; text: "Ver historial del pago"; onClicked: root.controller.ViewHistoryHandled() }
    }
}
