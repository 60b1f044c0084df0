import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The resident's codes with their search input; each item shares, deletes and, for a
// permanent code, switches it on or off.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingMedium

        BoundField {
            widget: root.ui.get("txtSearchCode")
            placeholderText: "Buscar código o descripción"
            onTextEdited: root.controller.SearchCodeUser()
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingMedium
            model: root.controller.codes
            delegate: CodeCard {
                id: card
                width: list.width
                ActionButton { text: "Compartir"; flat: true; onClicked: root.controller.CodeButton(card.index, "btnShare") }
                ActionButton { text: "WhatsApp"; flat: true; onClicked: root.controller.CodeButton(card.index, "btnWhatsapp") }
                ActionButton { text: "Eliminar"; flat: true; onClicked: root.controller.CodeButton(card.index, "btnDelete") }
                // A permanent code's on/off button, coloured by the code's state (on, off, unknown).
                Rectangle {
                    visible: card.shown("btnActive")
                    Accessible.role: Accessible.Button
                    Accessible.name: "Código activo"
                    Accessible.onPressAction: root.controller.CodeButton(card.index, "btnActive")
                    width: 40; height: 22; radius: 11
                    color: card.shown("btnActive") && card.looks.btnActive.color.a > 0 ? Theme.tone(card.looks.btnActive.color) : Theme.divider
                    MouseArea { anchors.fill: parent; onClicked: root.controller.CodeButton(card.index, "btnActive") }
                }
            }
            PullToReload {
                list: list
                busy: root.controller.loader.shown
                onReload: root.controller.MyCodes()
            }
        }
    }
}
