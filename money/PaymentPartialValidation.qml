import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A partial amount for the selected resident: the charges it settles, registered on a date.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    Flickable {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        contentHeight: column.implicitHeight
        clip: true
        ColumnLayout {
            id: column
            width: parent.width
            spacing: Theme.spacingMedium
            Card {
                title: "Abono de " + root.ui.get("lblUserSelected").text
                Label {
                    visible: text !== ""
                    text: root.ui.get("lblHomeSelected").text
                    textFormat: Text.PlainText
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                RowLayout {
                    Layout.fillWidth: true
                    BoundField { widget: root.ui.get("txtAmountPartialValidation"); placeholderText: "Monto del abono"; inputMethodHints: Qt.ImhFormattedNumbersOnly }
                    ActionButton { text: "Calcular"; onClicked: root.controller.GetPartialPaymentsValidationHandled() }
                }
                Repeater {
                    model: root.controller.partialValidation
                    delegate: CheckoutRow { Layout.fillWidth: true }
                }
            }
            Card {
                title: "Registro"
                DateInputs { ui: root.ui; day: "txtDayPartialValidation"; month: "txtMonthPartialValidation"; year: "txtYearPartialValidation" }
                MethodChoice { methods: root.ui.get("dplMethodPaymentPartial") }
                BoundField { widget: root.ui.get("txtAmountPartialValidationDescription"); placeholderText: "Descripción del abono" }
                ActionButton { Layout.fillWidth: true; text: "Registrar abono"; highlighted: true; onClicked: root.controller.ConfirmPartialPaymentValidated() }
            }
        }
    }
}
