import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// Custom payments of the selected resident's property: the list with its delete buttons and the
// form (concept, month, amount).
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingMedium
        Label { text: root.ui.get("lblUserSelected").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text }
        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingTight
            model: root.controller.customPayments
            EmptyState { list: list; loader: root.controller.loader; text: "No hay pagos personalizados" }
            delegate: RowLayout {
                id: entry
                required property int index
                required property var item
                width: list.width
                Label { text: entry.item.get("Month").text + " " + entry.item.get("Year").text; textFormat: Text.PlainText; color: Theme.muted; Layout.preferredWidth: 72 }
                WidgetText { widget: entry.item.get("Name"); color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
                Label { text: entry.item.get("Amount").text; textFormat: Text.PlainText; color: Theme.text }
                ActionButton {
                    text: "Eliminar"
                    accessibleName: "Eliminar " + entry.item.get("Name").text + " " + entry.item.get("Month").text + " " + entry.item.get("Year").text
                    onClicked: root.controller.DeleteCustomPayment(entry.index)
                }
            }
        }
        Card {
            title: "Nuevo pago personalizado"
            MethodChoice { methods: root.ui.get("dplCustomPaymentType"); Accessible.name: "Concepto" }
            DatetimeInputView { Layout.fillWidth: true; input: root.controller.customDate }
            BoundField { widget: root.ui.get("txtCustomPaymentAmount"); placeholderText: "Monto"; inputMethodHints: Qt.ImhFormattedNumbersOnly }
            ActionButton { Layout.fillWidth: true; text: "Guardar"; highlighted: true; onClicked: root.controller.SaveCustomPaymentHandled() }
        }
    }
}
