import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A year picker: of the statement, or of another view of the screen.
FadePanel {
    id: root
    property var controller
    property string pickerName: "pickerYear"
    property string action: "SetPeriod"
    property string heading: "Año del estado de cuenta"
    readonly property var picker: controller.ui.get(pickerName)

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        Accessible.role: Accessible.Button
        Accessible.name: "Cerrar"
        Accessible.onPressAction: root.controller.Return()
        MouseArea { anchors.fill: parent; onClicked: root.controller.Return() }
    }

    Card {
        anchors.centerIn: parent
        width: parent.width - 48
        title: root.heading
        ChoiceList {
            Layout.fillWidth: true
            label: "Año"
            model: root.picker.options
            currentIndex: root.picker.index
            onActivated: function(index) {
                root.picker.index = index
                root.picker.text = textAt(index)
            }
        }
        ActionButton { Layout.fillWidth: true; text: "Consultar"; highlighted: true; onClicked: root.controller[root.action]() }
    }
}
