import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The three category tabs of the board, each with its adverts and their picture strips.
FadePanel {
    id: root
    property var controller
    readonly property var tabs: [controller.garage, controller.rent, controller.service]
    readonly property var types: ["Garage", "Rent", "Service"]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        TabBar {
            id: bar
            Layout.fillWidth: true
            onCurrentIndexChanged: root.controller.SelectType(currentIndex)
            TabChoice { text: "Cochera" }
            TabChoice { text: "Renta" }
            TabChoice { text: "Servicios" }
        }
        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Theme.spacingMedium
            clip: true
            spacing: Theme.spacingMedium
            model: root.tabs[bar.currentIndex]
            delegate: Card {
                id: card
                required property int index
                required property var item
                width: list.width
                function open() { root.controller.ViewDetailAt(root.types[bar.currentIndex], card.index) }
                Accessible.role: Accessible.Button
                Accessible.name: card.item.get("Title").text
                Accessible.onPressAction: card.open()
                TapHandler { onTapped: card.open() }
                // Its tap opens the notice whole: its preview may stop at two lines.
                readonly property bool showsWholeOnTap: true
                RowLayout {
                    Layout.fillWidth: true
                    WidgetText { widget: card.item.get("Title"); font.bold: true; font.pixelSize: Theme.fontBody; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    PlainLabel { visible: card.item.get("Sold").shown; text: card.item.get("Sold").text; color: Theme.danger; font.bold: true }
                    PlainLabel { text: card.item.get("Price").text; color: Theme.primary; font.bold: true }
                }
                PlainLabel { text: card.item.get("Date").text + ", " + card.item.get("Time").text; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                WidgetText { widget: card.item.get("ContentLine"); wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; elidedShowsWhole: false; Layout.fillWidth: true }
                ListView {
                    id: strip
                    orientation: ListView.Horizontal
                    spacing: Theme.spacingSmall
                    clip: true
                    interactive: card.item.get("Images").enabled
                    model: card.item.get("Images").index > 0 ? card.item.get("Images").index : 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: count > 0 ? 64 : 0
                    delegate: WidgetImage {
                        required property int index
                        widget: card.item.get("Image_" + index)
                        radius: Theme.radiusMedium
                        width: 84
                        height: 64
                    }
                }
            }
            EmptyState { list: list; loader: root.controller.loader; text: "No hay publicaciones" }
            PullToReload {
                list: list
                busy: root.controller.loader.shown
                onReload: root.controller.RefreshScene()
            }
        }
        ActionButton {
            text: "Nueva publicación"
            highlighted: true
            Layout.fillWidth: true
            Layout.margins: Theme.spacingMedium
            onClicked: root.controller.AddAdviceHandled()
        }
    }
}
