import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The end of the service readings' period: any day.
FadePanel {
    id: root
    property var controller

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
        title: "Fin del periodo"
        DatetimeInputView { Layout.fillWidth: true; input: root.controller.serviceEnd }
        ActionButton { Layout.fillWidth: true; text: "Consultar"; highlighted: true; onClicked: root.controller.SetFinishPeriodService() }
    }
}
