import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The user's interests for coupons, and their gender.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacingTight
        Label { text: "Elige lo que te interesa"; color: Theme.muted }
        ListView {
            id: table
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.controller.interests
            EmptyState { list: table; loader: root.controller.loader; text: "No hay intereses para elegir" }
            delegate: FlatSwitch {
                required property var item
                width: table.width
                text: item.get("Label").text
                checked: item.get("Toggle").checked
                onToggled: item.get("Toggle").checked = checked
            }
        }
        FlatSwitch {
            text: root.ui.get("tglGender").checked ? "Hombre" : "Mujer"
            label: "Género: " + text
            checked: root.ui.get("tglGender").checked
            onToggled: root.ui.get("tglGender").checked = checked
        }
        ActionButton {
            text: "Guardar"
            highlighted: true
            Layout.fillWidth: true
            onClicked: root.controller.SaveInterestHandled()
        }
    }
}
