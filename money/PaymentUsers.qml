import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The association's residents with a search; a tap selects one (for validation or readings).
FadePanel {
    id: root
    property var controller
    property var model
    property string searchName: "txtSearchUser"
    property string searchAction: "SearchUser"
    property string selectAction: "SelectUser"
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingMedium
        BoundField {
            widget: root.ui.get(root.searchName)
            placeholderText: "Buscar residente"
            onTextEdited: root.controller[root.searchAction]()
        }
        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingHair
            model: root.model
            EmptyState { list: list; loader: root.controller.loader; text: "No hay residentes para mostrar" }
            delegate: EntryButton {
                id: resident
                required property int index
                required property var item
                width: list.width
                accessibleName: resident.item.get("Name").text
                onClicked: root.controller[root.selectAction](resident.index)
                contentItem: ColumnLayout {
                    spacing: 0
                    Label {
                        text: resident.item.get("Name").text
                        textFormat: Text.PlainText
                        color: resident.item.get("Name").color.a > 0 ? Theme.tone(resident.item.get("Name").color) : Theme.text
                        font.bold: true
                    }
                    Label { text: resident.item.get("Address").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                }
            }
        }
    }
}
