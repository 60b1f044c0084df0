import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The statement: the year, the account summary, the months with their charges (each month and
// each open charge with its toggle) and, at the foot, the checkout's total and ways to pay.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            ActionButton {
                text: "Año " + root.ui.get("lblYear").text
                onClicked: root.controller.ViewPeriod()
            }
            ActionButton {
                text: "Hasta " + root.ui.get("lblPeriodFinish").text
                onClicked: root.controller.ViewPeriodFinish()
            }
            ActionButton {
                visible: root.ui.get("btnValdatePaymentUser").shown
                text: "Validar"
                onClicked: root.controller.ViewValidatePayment()
            }
            ActionButton {
                visible: root.ui.get("btnServicesUser").shown
                text: "Lecturas"
                onClicked: root.controller.ViewServices()
            }
        }

        Card {
            padding: 10
            RowLayout {
                Layout.fillWidth: true
                Rectangle {
                    width: 8
                    Layout.fillHeight: true
                    radius: 4
                    color: root.ui.get("imgBarSummary").color
                    opacity: root.ui.get("imgBarSummary").alpha
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { text: root.ui.get("lblAmountSummary").text; textFormat: Text.PlainText; font.pixelSize: 20; font.bold: true; color: Theme.text }
                    Label { text: root.ui.get("lblStatusSummary").text; textFormat: Text.PlainText; color: root.ui.get("imgBarSummary").color }
                }
                Label { text: root.ui.get("lblCountSummary").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
            }
        }

        Label {
            visible: root.ui.get("lblEmptyStatement").shown
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Sin cargos en este periodo"
            color: Theme.muted
        }

        ListView {
            id: months
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: root.controller.statement
            delegate: Card {
                id: month
                required property int index
                required property var item
                width: months.width
                padding: 10
                RowLayout {
                    Layout.fillWidth: true
                    Rectangle { width: 10; height: 10; radius: 5; color: month.item.get("Status").color }
                    Label { text: month.item.get("Period").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; Layout.fillWidth: true }
                    Label { text: month.item.get("Amount").text; textFormat: Text.PlainText; color: Theme.text }
                    FlatSwitch {
                        objectName: "tglMonth_" + month.index
                        Accessible.name: "Pagar " + month.item.get("Period").text
                        visible: month.item.get("tglMonth").shown
                        enabled: month.item.get("tglMonth").enabled
                        opacity: month.item.get("tglMonth").alpha
                        checked: month.item.get("tglMonth").checked
                        onToggled: {
                            root.controller.SelectAllPaymentDetail(month.index, checked)
                            checked = Qt.binding(() => month.item.get("tglMonth").checked)
                        }
                    }
                }
                Repeater {
                    model: root.controller.chargesOf(month.index)
                    delegate: RowLayout {
                        id: charge
                        required property int index
                        required property var item
                        Layout.fillWidth: true
                        ItemDelegate {
                            Layout.fillWidth: true
                            Accessible.name: charge.item.get("Concept").text
                            onClicked: root.controller.SelectPaymentUser(month.index, charge.index)
                            contentItem: ColumnLayout {
                                spacing: 0
                                RowLayout {
                                    WidgetText { widget: charge.item.get("Concept"); color: Theme.text; elide: Text.ElideRight; Layout.fillWidth: true }
                                    Label { text: charge.item.get("Amount").text; textFormat: Text.PlainText; color: Theme.text }
                                }
                                Label { text: charge.item.get("Status").text; textFormat: Text.PlainText; color: charge.item.get("Status").color; font.pixelSize: 11 }
                            }
                        }
                        // A hidden toggle keeps its room, so the amounts stay in one column.
                        Item {
                            implicitWidth: chargeToggle.implicitWidth
                            implicitHeight: chargeToggle.implicitHeight
                            FlatSwitch {
                                id: chargeToggle
                                objectName: "tglPay_" + month.index + "_" + charge.index
                                Accessible.name: "Pagar " + charge.item.get("Concept").text
                                visible: charge.item.get("tglPay").shown
                                enabled: charge.item.get("tglPay").enabled
                                checked: charge.item.get("tglPay").checked
                                onToggled: {
                                    root.controller.SelectPaymentToCheckout(month.index, charge.index, checked)
                                    checked = Qt.binding(() => charge.item.get("tglPay").checked)
                                }
                            }
                        }
                    }
                }
            }
        }

        Card {
            padding: 10
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label { text: "Total (" + root.controller.checkoutCount + ")"; color: Theme.muted; font.pixelSize: 12 }
                    Label { text: root.ui.get("lblTotal").text; textFormat: Text.PlainText; font.pixelSize: 18; font.bold: true; color: Theme.text }
                    Label { visible: text !== ""; text: root.ui.get("lblDiscount").text; textFormat: Text.PlainText; color: "#2e7d32"; font.pixelSize: 12 }
                }
                ActionButton { text: "Abono"; onClicked: root.controller.ViewPartialUser() }
            }
            Button {
                visible: root.controller.checkoutCount > 0
                Layout.fillWidth: true
                flat: true
                text: root.ui.get("pnlCheckoutList").shown ? "Ocultar selección" : "Ver selección"
                onClicked: root.ui.get("pnlCheckoutList").shown = !root.ui.get("pnlCheckoutList").shown
            }
            ListView {
                id: selection
                visible: root.ui.get("pnlCheckoutList").shown && root.controller.checkoutCount > 0
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? Math.min(contentHeight, 132) : 0
                clip: true
                spacing: 4
                model: root.controller.checkout
                delegate: CheckoutRow { width: selection.width }
            }
            RowLayout {
                Layout.fillWidth: true
                ActionButton {
                    Layout.fillWidth: true
                    text: "Subir comprobante"
                    enabled: root.controller.checkoutCount > 0
                    onClicked: root.controller.SetUploadPaymentHandled()
                }
                ActionButton {
                    Layout.fillWidth: true
                    text: "Pagar en línea"
                    highlighted: true
                    enabled: root.controller.checkoutCount > 0
                    onClicked: root.controller.PayOnline()
                }
            }
        }
    }
}
