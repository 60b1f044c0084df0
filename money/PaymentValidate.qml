import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// Staff's validation view: the selected resident and year, the resident's summary and statement
// (open charges with toggles, receipts under review to open), and the checkout with an amount
// input per charge, the date, the method, a note and the way on to register it.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingSmall

        RowLayout {
            Layout.fillWidth: true
            ActionButton {
                objectName: "btnResidentValidate"
                Layout.fillWidth: true
                readonly property string home: root.ui.get("lblHomeSelected").text
                text: root.ui.get("lblUserSelected").text !== ""
                      ? root.ui.get("lblUserSelected").text + (home !== "" ? " · " + home : "") : "Elegir residente"
                accessibleName: "Residente " + text
                onClicked: root.controller.ViewUsersValidate()
            }
            ActionButton { text: "Año " + root.ui.get("lblYearValidate").text; onClicked: root.controller.ViewPeriodValidate() }
        }
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label { text: root.ui.get("lblAmountSummaryValidate").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text }
                Label { text: root.ui.get("lblStatusSummaryValidate").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontCaption }
            }
            Label { text: root.ui.get("lblCountSummaryValidate").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontCaption; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignRight; Layout.maximumWidth: root.width / 2 }
        }
        RowLayout {
            Layout.fillWidth: true
            ActionButton { Layout.fillWidth: true; text: "Abono"; onClicked: root.controller.ViewPartialValidation() }
            ActionButton { Layout.fillWidth: true; text: "Personalizar"; onClicked: root.controller.ViewCustomPayments() }
        }

        ListView {
            id: months
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingSmall
            model: root.controller.statementValidate
            EmptyState { list: months; loader: root.controller.loader; text: "No hay cargos para validar" }
            delegate: Card {
                id: month
                required property int index
                required property var item
                width: months.width
                padding: Theme.spacingMedium
                RowLayout {
                    Layout.fillWidth: true
                    Label { text: month.item.get("Period").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; Layout.fillWidth: true }
                    StatusBadge { text: month.item.get("Status").text; tint: Theme.tone(month.item.get("Status").color, Theme.muted) }
                    Label { text: month.item.get("Amount").text; textFormat: Text.PlainText; color: Theme.text }
                    FlatSwitch {
                        Accessible.name: "Registrar " + month.item.get("Period").text
                        visible: month.item.get("tglMonth").shown
                        enabled: month.item.get("tglMonth").enabled
                        checked: month.item.get("tglMonth").checked
                        onToggled: {
                            root.controller.SelectAllPaymentDetailValidate(month.index, checked)
                            checked = Qt.binding(() => month.item.get("tglMonth").checked)
                        }
                    }
                }
                Repeater {
                    model: root.controller.chargesValidateOf(month.index)
                    delegate: RowLayout {
                        id: charge
                        required property int index
                        required property var item
                        Layout.fillWidth: true
                        Rectangle { width: 8; height: 8; radius: Theme.radiusSmall; color: Theme.tone(charge.item.get("imgStatus").color) }
                        EntryButton {
                            Layout.fillWidth: true
                            accessibleName: charge.item.get("Concept").text
                            // A receipt under review opens for review; any other charge in its own form.
                            onClicked: charge.item.get("btnReview").shown
                                       ? root.controller.ViewValidateImagePayment(month.index, charge.index)
                                       : root.controller.OnCenterPaymentValidate(month.index, charge.index)
                            contentItem: ColumnLayout {
                                spacing: 0
                                RowLayout {
                                    WidgetText { widget: charge.item.get("Concept"); color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
                                    Label { text: charge.item.get("Amount").text; textFormat: Text.PlainText; color: Theme.text }
                                }
                                Label { text: charge.item.get("Status").text; textFormat: Text.PlainText; color: Theme.tone(charge.item.get("imgStatus").color); font.pixelSize: Theme.fontCaption }
                            }
                        }
                        Item {
                            implicitWidth: toggle.implicitWidth
                            implicitHeight: toggle.implicitHeight
                            FlatSwitch {
                                id: toggle
                                Accessible.name: "Registrar " + charge.item.get("Concept").text
                                visible: charge.item.get("tglPay").shown
                                enabled: charge.item.get("tglPay").enabled
                                checked: charge.item.get("tglPay").checked
                                onToggled: {
                                    root.controller.SelectPaymentToCheckoutValidate(month.index, charge.index, checked)
                                    checked = Qt.binding(() => charge.item.get("tglPay").checked)
                                }
                            }
                        }
                    }
                }
            }
        }

        Card {
            padding: Theme.spacingMedium
            ListView {
                id: selection
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 88)
                clip: true
                spacing: Theme.spacingHair
                model: root.controller.checkoutValidate
                delegate: RowLayout {
                    id: row
                    required property int index
                    required property var item
                    width: selection.width
                    Label { text: row.item.get("Period").text; textFormat: Text.PlainText; color: Theme.muted; Layout.preferredWidth: Math.max(64, implicitWidth) }
                    WidgetText { widget: row.item.get("Concept"); color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    TextField {
                        objectName: "txtAmountValidate_" + row.index
                        Layout.preferredWidth: 80
                        Accessible.role: Accessible.EditableText
                        Accessible.name: "Monto de " + row.item.get("Concept").text
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: row.item.get("txtAmount").text
                        onTextEdited: root.controller.UpdatePaymentToCheckoutValidate(row.index, text)
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Label { text: root.ui.get("lblTotalValidate").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; Layout.fillWidth: true }
                Label { visible: text !== ""; text: root.ui.get("lblDiscountValidate").text; textFormat: Text.PlainText; color: Theme.success; font.pixelSize: Theme.fontCaption }
            }
            // The date, then the method on a line of its own: beside the date it is cut.
            DateInputs { ui: root.ui; day: "txtDayValidation"; month: "txtMonthValidation"; year: "txtYearValidation" }
            MethodChoice { methods: root.ui.get("dplMethodPayment") }
            RowLayout {
                Layout.fillWidth: true
                BoundField { widget: root.ui.get("txtAditionalInfo"); placeholderText: "Nota del registro" }
                ActionButton { text: "Registrar"; accessibleName: "Registrar pago"; highlighted: true; onClicked: root.controller.ConfirmValidatePayment() }
            }
        }
    }
}
