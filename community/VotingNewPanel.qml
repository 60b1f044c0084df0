import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The secretary's form of a new poll: question, description, up to four options and the
// deadline (day, hour and minute).
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 2 * Theme.spacing
        clip: true
        ColumnLayout {
            id: form
            x: Theme.spacing
            y: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            spacing: Theme.spacingMedium
            Label { text: "Nueva votación"; font.bold: true; font.pixelSize: Theme.fontTitle; color: Theme.text }
            BoundField { widget: root.ui.get("txtTitle"); placeholderText: "Pregunta de la votación" }
            BoundField { widget: root.ui.get("txtDescription"); placeholderText: "Descripción (opcional)" }
            BoundField { widget: root.ui.get("txtOption1"); placeholderText: "Opción 1" }
            BoundField { widget: root.ui.get("txtOption2"); placeholderText: "Opción 2" }
            BoundField { widget: root.ui.get("txtOption3"); placeholderText: "Opción 3 (opcional)" }
            BoundField { widget: root.ui.get("txtOption4"); placeholderText: "Opción 4 (opcional)" }
            Label { text: "Fecha límite"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
            DatetimeInputView { input: root.controller.deadline; Layout.fillWidth: true }
            RowLayout {
                Layout.fillWidth: true
                Label { text: "Hora"; color: Theme.muted; font.pixelSize: Theme.fontSmall; Layout.fillWidth: true; Layout.preferredWidth: 1 }
                Label { text: "Minuto"; color: Theme.muted; font.pixelSize: Theme.fontSmall; Layout.fillWidth: true; Layout.preferredWidth: 1 }
            }
            RowLayout {
                Layout.fillWidth: true
                BoundField { widget: root.ui.get("txtHour"); placeholderText: "Hora (1-23)"; inputMethodHints: Qt.ImhDigitsOnly }
                BoundField { widget: root.ui.get("txtMinute"); placeholderText: "Minuto (0-59)"; inputMethodHints: Qt.ImhDigitsOnly }
            }
            RowLayout {
                Layout.fillWidth: true
                ActionButton { Layout.fillWidth: true; text: "Cancelar"; onClicked: root.controller.Return() }
                ActionButton { Layout.fillWidth: true; text: "Guardar votación"; highlighted: true; onClicked: root.controller.NewVotingHandled() }
            }
        }
    }
}
