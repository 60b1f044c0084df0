import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The end of the resident's period: always the end of the year shown.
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
        Label { text: root.controller.ui.get("lblPeriodFinish").text; textFormat: Text.PlainText; font.pixelSize: Theme.fontHeadline; font.bold: true; color: Theme.text }
        PlainLabel { Layout.fillWidth: true; wrapMode: Text.Wrap; text: "El estado de cuenta abarca el año completo; elige otro año para cambiarlo."; color: Theme.muted }
        ActionButton { Layout.fillWidth: true; text: "Cerrar"; onClicked: root.controller.Return() }
    }
}
