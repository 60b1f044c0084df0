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
        anchors.margins: Theme.spacingMedium
        spacing: 8

        // The period and, for staff, their views: two to a row, so four still fit a phone.
        GridLayout {
            objectName: "statementTopRow"
            Layout.fillWidth: true
            readonly property int buttons: 2 + (root.ui.get("btnValdatePaymentUser").shown ? 1 : 0)
                                          + (root.ui.get("btnServicesUser").shown ? 1 : 0)
            columns: buttons > 2 ? 2 : buttons
            columnSpacing: Theme.spacingMedium
            rowSpacing: Theme.spacingTight
            ActionButton {
                Layout.fillWidth: true
                text: "Año " + root.ui.get("lblYear").text
                onClicked: root.controller.ViewPeriod()
            }
            ActionButton {
                Layout.fillWidth: true
                text: "Hasta " + root.ui.get("lblPeriodFinish").text
                onClicked: root.controller.ViewPeriodFinish()
            }
            ActionButton {
                Layout.fillWidth: true
                visible: root.ui.get("btnValdatePaymentUser").shown
                text: "Validar"
                onClicked: root.controller.ViewValidatePayment()
            }
            ActionButton {
                Layout.fillWidth: true
                visible: root.ui.get("btnServicesUser").shown
                text: "Lecturas"
                onClicked: root.controller.ViewServices()
            }
        }

        Card {
            padding: Theme.spacingMedium
            RowLayout {
                Layout.fillWidth: true
                Rectangle {
                    width: 8
                    Layout.fillHeight: true
                    radius: Theme.radiusSmall
                    color: Theme.tone(root.ui.get("imgBarSummary").color)
                    opacity: root.ui.get("imgBarSummary").alpha
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingHair
                    Label { text: root.ui.get("lblAmountSummary").text; textFormat: Text.PlainText; font.pixelSize: Theme.fontHeadline; font.bold: true; color: Theme.text }
                    Label { text: root.ui.get("lblStatusSummary").text; textFormat: Text.PlainText; color: Theme.tone(root.ui.get("imgBarSummary").color) }
                }
                // Wraps rather than run past the card beside a long amount.
                Label { text: root.ui.get("lblCountSummary").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontSmall; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignRight; Layout.maximumWidth: root.width / 2 }
            }
        }

        // What earlier years still owe: opens the oldest of them.
        ActionButton {
            visible: root.ui.get("btnPreviousYearsDebt").shown
            Layout.fillWidth: true
            flat: true
            foreground: Theme.danger
            font.capitalization: Font.MixedCase
            text: root.ui.get("btnPreviousYearsDebt").text
            onClicked: root.controller.ViewPreviousYearsDebtHandled()
        }

        Label {
            visible: root.ui.get("lblEmptyStatement").shown
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Sin cargos en este periodo"
            color: Theme.muted
        }

        // One row per month and per charge, each drawing its slice of the month's card: only
        // the rows on screen are made, where a card per month made all its charges at once.
        ListView {
            id: months
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            // A row that scrolls out is kept and filled again with the row scrolling in.
            reuseItems: true
            model: root.controller.statementRows
            EmptyState { list: months; loader: root.controller.loader; text: "No hay cargos en el estado de cuenta" }
            delegate: Item {
                id: entry
                // The row's copy of its widgets' looks (see ListModel): a year of charges
                // scrolled through keeps none of their widgets in the script engine.
                required property var looks
                required property int index
                required property int group
                required property int row
                required property bool last
                readonly property bool month: row < 0
                function look(name) {
                    return entry.looks[name] || { text: "", cut: false, whole: false, shown: true, enabled: true,
                                                  checked: false, color: "transparent", alpha: 1 }
                }
                // The row's widgets, asked for only to show a cut concept whole.
                function widgets() { return months.model.itemAt(entry.index) }
                // Kept aside for another row: hidden (from readers too) and its switches take the
                // new row's state without sliding.
                property bool pooled: false
                ListView.onPooled: pooled = true
                ListView.onReused: pooled = false
                visible: !pooled
                // The gap between two months' cards.
                readonly property int gap: last && group < root.controller.statement.count - 1 ? 8 : 0
                readonly property int padding: Theme.spacingMedium
                width: months.width
                height: part.y + part.height + (last ? padding : 0) + gap
                clip: true

                Rectangle {
                    y: entry.month ? 0 : -2 * radius
                    width: parent.width
                    height: entry.height - entry.gap - y + (entry.last ? 0 : 2 * radius)
                    radius: Theme.radius
                    color: Theme.surface
                    border.color: Theme.divider
                }
                Loader {
                    id: part
                    x: entry.padding
                    y: entry.month ? entry.padding : 6
                    width: entry.width - 2 * entry.padding
                    sourceComponent: entry.month ? monthRow : chargeRow
                }

                Component {
                    id: monthRow
                    RowLayout {
                        Label { text: entry.look("Period").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; Layout.fillWidth: true }
                        StatusBadge { text: entry.look("Status").text; tint: Theme.tone(entry.look("Status").color, Theme.muted) }
                        Label { text: entry.look("Amount").text; textFormat: Text.PlainText; color: Theme.text }
                        FlatSwitch {
                            objectName: "tglMonth_" + entry.group
                            slides: !entry.pooled
                            Accessible.name: "Pagar " + entry.look("Period").text
                            visible: entry.look("tglMonth").shown
                            enabled: entry.look("tglMonth").enabled
                            opacity: entry.look("tglMonth").alpha
                            checked: entry.look("tglMonth").checked
                            onToggled: {
                                root.controller.SelectAllPaymentDetail(entry.group, checked)
                                checked = Qt.binding(() => entry.look("tglMonth").checked)
                            }
                        }
                    }
                }
                Component {
                    id: chargeRow
                    RowLayout {
                        EntryButton {
                            Layout.fillWidth: true
                            accessibleName: entry.look("Concept").text
                            onClicked: root.controller.SelectPaymentUser(entry.group, entry.row)
                            contentItem: ColumnLayout {
                                spacing: 0
                                RowLayout {
                                    WidgetText { look: entry.look("Concept"); row: entry; name: "Concept"; color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
                                    Label { text: entry.look("Amount").text; textFormat: Text.PlainText; color: Theme.text }
                                }
                                Label { text: entry.look("Status").text; textFormat: Text.PlainText; color: Theme.tone(entry.look("Status").color); font.pixelSize: Theme.fontCaption }
                            }
                        }
                        // A hidden toggle keeps its room, so the amounts stay in one column.
                        Item {
                            implicitWidth: chargeToggle.implicitWidth
                            implicitHeight: chargeToggle.implicitHeight
                            FlatSwitch {
                                id: chargeToggle
                                objectName: "tglPay_" + entry.group + "_" + entry.row
                                slides: !entry.pooled
                                Accessible.name: "Pagar " + entry.look("Concept").text
                                visible: entry.look("tglPay").shown
                                enabled: entry.look("tglPay").enabled
                                checked: entry.look("tglPay").checked
                                onToggled: {
                                    root.controller.SelectPaymentToCheckout(entry.group, entry.row, checked)
                                    checked = Qt.binding(() => entry.look("tglPay").checked)
                                }
                            }
                        }
                    }
                }
            }
            PullToReload {
                list: months
                busy: root.controller.loader.shown
                onReload: root.controller.RefreshScene()
            }
        }

        Card {
            padding: Theme.spacingMedium
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    PlainLabel { text: "Total (" + root.controller.checkoutCount + ")"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                    Label { text: root.ui.get("lblTotal").text; textFormat: Text.PlainText; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text }
                    Label { visible: text !== ""; text: root.ui.get("lblDiscount").text; textFormat: Text.PlainText; color: Theme.success; font.pixelSize: Theme.fontSmall }
                }
                ActionButton { text: "Abono"; onClicked: root.controller.ViewPartialUser() }
            }
            ActionButton {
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
                spacing: Theme.spacingTight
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
