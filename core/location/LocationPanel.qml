import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The location panel of a MapController: the position as two editable numbers, the device's
// position on request, and a link that shows the position on a map in the browser.
FadePanel {
    id: root
    property QtObject map
    widget: map ? map.panel : null

    function degrees(value) { return Number(value).toFixed(6) }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacing

        Label { text: "Ubicación"; font.pixelSize: Theme.fontHeadline; font.bold: true; color: Theme.text }

        Label { text: "Latitud"; color: Theme.muted }
        TextField {
            Layout.fillWidth: true
            Accessible.role: Accessible.EditableText
            Accessible.name: "Latitud"
            text: root.map ? root.degrees(root.map.currentPositionY) : ""
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: DoubleValidator { bottom: -90; top: 90; decimals: 6; notation: DoubleValidator.StandardNotation; locale: "C" }
            onEditingFinished: if (acceptableInput) root.map.currentPositionY = parseFloat(text)
        }
        Label { text: "Longitud"; color: Theme.muted }
        TextField {
            Layout.fillWidth: true
            Accessible.role: Accessible.EditableText
            Accessible.name: "Longitud"
            text: root.map ? root.degrees(root.map.currentPositionX) : ""
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: DoubleValidator { bottom: -180; top: 180; decimals: 6; notation: DoubleValidator.StandardNotation; locale: "C" }
            onEditingFinished: if (acceptableInput) root.map.currentPositionX = parseFloat(text)
        }

        ActionButton {
            Layout.fillWidth: true
            text: "Ver en el mapa"
            flat: true
            onClicked: if (root.map) Qt.openUrlExternally(root.map.mapUrl)
        }

        ActionButton {
            Layout.fillWidth: true
            text: "Usar mi ubicación"
            onClicked: root.map.GetGPSPosition()
        }
        Item { Layout.fillHeight: true }
        ActionButton {
            Layout.fillWidth: true
            text: "Confirmar"
            highlighted: true
            onClicked: { root.map.selectPosition(); root.map.UseUbication() }
        }
        ActionButton {
            Layout.fillWidth: true
            text: "Cancelar"
            flat: true
            onClicked: root.map.CancelSelectUbication()
        }
    }
}
