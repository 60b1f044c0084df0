import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The household entries of one kind: staff (with their access code, to share or delete),
// vehicles or pets (to delete).
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingMedium
        PlainLabel { text: root.ui.get("lblMoreInfoTitle").text; font.bold: true; font.pixelSize: Theme.fontTitle; color: Theme.text; Layout.margins: Theme.spacingTight }
        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingMedium
            model: root.controller.moreInfo
            EmptyState { list: list; loader: root.controller.loader; text: "No hay registros de este tipo" }
            delegate: Card {
                id: card
                required property int index
                required property var item
                width: list.width
                RowLayout {
                    spacing: Theme.spacingMedium
                    WidgetImage { widget: card.item.get("imgProfile"); Layout.preferredWidth: 56; Layout.preferredHeight: 56; radius: Theme.radiusMedium }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingHair
                        PlainLabel { text: card.item.get("Name").text; font.bold: true; color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
                        Repeater {
                            model: ["Email", "CellPhone", "Brand", "Model", "Year", "Type", "Plates", "Species", "Breed", "Gender"]
                            PlainLabel {
                                required property string modelData
                                visible: card.item.get(modelData).text !== ""
                                text: card.item.get(modelData).text
                                color: Theme.muted
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                        PlainLabel {
                            visible: card.item.get("Code").text !== ""
                            text: "Código: " + card.item.get("Code").text
                            color: Theme.primary
                            font.bold: true
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    ActionButton { visible: card.item.get("Code").text !== ""; text: "Compartir"; flat: true; onClicked: root.controller.InfoButton(card.index, "btnShare") }
                    Item { Layout.fillWidth: true }
                    ActionButton { text: "Eliminar"; flat: true; onClicked: root.controller.InfoButton(card.index, "btnDelete") }
                }
            }
        }
        ActionButton { text: "Regresar"; Layout.fillWidth: true; onClicked: root.controller.Return() }
    }
}
