import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The reminder form: the concept, the first date in the calendar and the repetition.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var repetitions: ["Nunca", "Semanal", "Quincenal", "Mensual", "Semestral"]

    Rectangle { anchors.fill: parent; color: Theme.scrim; MouseArea { anchors.fill: parent } }

    Flickable {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        contentHeight: card.implicitHeight
        clip: true
        Card {
            id: card
            width: parent.width
            title: "Recordatorio de pago"
            BoundField { widget: root.ui.get("txtConcept"); placeholderText: "Concepto" }
            Label { text: "Fecha: " + (root.ui.get("txtDateReminder").text || "elige un día"); textFormat: Text.PlainText; color: Theme.text }
            CalendarView {
                calendar: root.controller.calendar
                Layout.fillWidth: true
                Layout.preferredWidth: 7 * 44
            }
            PlainLabel { text: "Repetir: " + (root.repetitions[Math.round(repetition.value * 4)] || ""); color: Theme.text }
            Slider {
                id: repetition
                Layout.fillWidth: true
                Accessible.name: "Repetición"
                from: 0
                to: 1
                stepSize: 0.25
                snapMode: Slider.SnapAlways
                value: root.ui.get("sldRepetition").value
                onMoved: root.ui.get("sldRepetition").value = value
            }
            RowLayout {
                Layout.fillWidth: true
                ActionButton { Layout.fillWidth: true; text: "Cerrar"; onClicked: root.controller.CloseReminderHandled() }
                ActionButton { Layout.fillWidth: true; text: "Guardar"; highlighted: true; onClicked: root.controller.SaveReminderHandled() }
            }
        }
    }
}
