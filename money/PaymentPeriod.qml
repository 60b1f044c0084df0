import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The year picker of the statement.
FadePanel {
    id: root
    property var controller
    readonly property var picker: controller.ui.get("pickerYear")

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        Accessible.role: Accessible.Button
        Accessible.name: "Cerrar"
        Accessible.onPressAction: root.controller.Return()
        MouseArea { anchors.fill: parent; onClicked: root.controller.Return() }
    }

    Card {
        anchors.centerIn: parent
        width: parent.width - 48
        title: "Año del estado de cuenta"
        ComboBox {
            Layout.fillWidth: true
            Accessible.name: "Año"
            model: root.picker.options
            currentIndex: root.picker.index
            onActivated: function(index) {
                root.picker.index = index
                root.picker.text = textAt(index)
            }
        }
        ActionButton { Layout.fillWidth: true; text: "Consultar"; highlighted: true; onClicked: root.controller.SetPeriod() }
    }
}
