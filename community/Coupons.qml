import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The coupons of local businesses: the list with its filter, a coupon's detail and the
// user's interests.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            title: page.ui.get("lblTitle").text
            onBack: page.controller.Return()
            BarButton {
                visible: page.controller.currentSection === "List"
                text: "♥"
                Accessible.name: "Mis intereses"
                onClicked: page.controller.ViewInterest()
            }
            RefreshButton {
                visible: page.controller.currentSection === "List"
                onClicked: page.controller.RefreshScene()
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            FadePanel {
                id: list
                anchors.fill: parent
                widget: page.ui.get("pnlList")
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    RowLayout {
                        Layout.margins: Theme.spacingMedium
                        TickBox {
                            text: "Todos"
                            checked: page.ui.get("tglAll").checked
                            onToggled: {
                                page.ui.get("tglAll").checked = checked
                                if (checked)
                                    page.ui.get("tglMine").checked = false
                                page.controller.SelectType()
                            }
                        }
                        TickBox {
                            text: "Mis cupones"
                            checked: page.ui.get("tglMine").checked
                            onToggled: {
                                page.ui.get("tglMine").checked = checked
                                if (checked)
                                    page.ui.get("tglAll").checked = false
                                page.controller.SelectType()
                            }
                        }
                    }
                    GridView {
                        id: grid
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.leftMargin: Theme.spacingMedium
                        clip: true
                        cellWidth: (width - 4) / 2
                        cellHeight: 190
                        model: page.controller.coupons
                        delegate: Card {
                            id: card
                            required property int index
                            required property var item
                            width: grid.cellWidth - 8
                            padding: Theme.spacingMedium
                            function open() { page.controller.ViewDetailAt(card.index) }
                            Accessible.role: Accessible.Button
                            Accessible.name: card.item.get("Title").text
                            Accessible.onPressAction: card.open()
                            TapHandler { onTapped: card.open() }
                            WidgetImage { widget: card.item.get("Image"); radius: Theme.radiusMedium; Layout.fillWidth: true; Layout.preferredHeight: 100 }
                            WidgetText { widget: card.item.get("Title"); font.bold: true; elide: Text.ElideRight; maximumLineCount: 2; wrapMode: Text.Wrap; Layout.fillWidth: true }
                            PlainLabel { text: "Disponibles: " + card.item.get("Number").text; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                        }
                        EmptyState { list: grid; loader: page.controller.loader; text: "No hay cupones" }
                        PullToReload {
                            list: grid
                            busy: page.controller.loader.shown
                            onReload: page.controller.RefreshScene()
                        }
                    }
                }
            }
            CouponDetail { anchors.fill: parent; controller: page.controller; widget: page.ui.get("pnlDetail") }
            CouponInterest { anchors.fill: parent; controller: page.controller; widget: page.ui.get("pnlInterest") }
        }
    }
}
