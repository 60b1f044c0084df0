import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The emergency toggles of an alert screen, one on at a time: `toggles` lists the widget
// names with their captions; a change tells the controller.
GridLayout {
    id: root
    property var controller
    property var toggles: []
    columns: 3
    columnSpacing: Theme.spacingMedium
    rowSpacing: Theme.spacingMedium

    Repeater {
        model: root.toggles
        delegate: ActionButton {
            required property var modelData
            readonly property var widget: root.controller.ui.get(modelData.name)
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: 56
            text: modelData.label
            font.capitalization: Font.MixedCase
            font.pixelSize: Theme.fontSmall
            highlighted: widget.checked
            Accessible.description: widget.checked ? "Seleccionada" : ""
            onClicked: {
                for (let i = 0; i < root.toggles.length; ++i)
                    root.controller.ui.get(root.toggles[i].name).checked = root.toggles[i].name === modelData.name
                root.controller.SelectEmergency()
            }
        }
    }
}
