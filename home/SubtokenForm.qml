import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A new or an existing subtoken: what it is for, who it is for and of what kind, and the areas
// of the property it opens.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Flickable {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: fields.implicitHeight + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: fields
                x: 16
                y: 8
                width: scroll.width - 32
                spacing: Theme.spacingTight
                WidgetText { widget: root.ui.get("lblDescriptionProperty"); color: Theme.muted; Layout.fillWidth: true }
                Label { text: "Descripción"; color: Theme.muted; Layout.topMargin: Theme.spacingTight }
                BoundField { widget: root.ui.get("txtDescriptionSubtoken"); label: "Descripción"; placeholderText: "p. ej. Para mi hermana" }
                Label { text: "Persona a quien va dirigido"; color: Theme.muted; Layout.topMargin: Theme.spacingTight }
                BoundField { widget: root.ui.get("txtPersonAccessSubtoken"); label: "Persona a quien va dirigido"; placeholderText: "Nombre y apellidos" }
                Label { text: "Tipo de persona"; color: Theme.muted; Layout.topMargin: Theme.spacingTight }
                ChoiceList {
                    Layout.fillWidth: true
                    label: "Tipo de persona"
                    model: root.ui.get("dplTypeSubtoken").options
                    currentIndex: root.ui.get("dplTypeSubtoken").index
                    onActivated: function(index) {
                        root.ui.get("dplTypeSubtoken").index = index
                        root.ui.get("dplTypeSubtoken").text = textAt(index)
                    }
                }
                Label { text: "Áreas que podrá ver"; color: Theme.muted; Layout.topMargin: Theme.spacingMedium }
                Repeater {
                    model: [
                        { name: "tglPayments", caption: "Pagos" },
                        { name: "tglBooking", caption: "Reservaciones" },
                        { name: "tglFinances", caption: "Finanzas" },
                        { name: "tglVoting", caption: "Votaciones" }
                    ]
                    FlatSwitch {
                        required property var modelData
                        Layout.fillWidth: true
                        text: modelData.caption
                        checked: root.ui.get(modelData.name).checked
                        onToggled: root.ui.get(modelData.name).checked = checked
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacing
            ActionButton { text: "Regresar"; Layout.fillWidth: true; onClicked: root.controller.Return() }
            ActionButton { text: "Guardar"; highlighted: true; Layout.fillWidth: true; onClicked: root.controller.SaveSubTokenHandled() }
        }
    }
}
