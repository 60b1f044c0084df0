import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// A screen's top bar: the way back and the header text; extra buttons go to its right.
Rectangle {
    id: bar
    property string title
    default property alias actions: extra.data
    signal back()
    Layout.fillWidth: true
    implicitHeight: 56
    color: Theme.primary

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingTight
        anchors.rightMargin: Theme.spacingMedium
        BarButton {
            text: "‹"
            font.pixelSize: Theme.fontDisplay
            accessibleName: "Volver"
            Material.foreground: Theme.textOnPrimary
            onClicked: bar.back()
        }
        PlainLabel {
            Layout.fillWidth: true
            text: bar.title
            color: Theme.textOnPrimary
            font.pixelSize: Theme.fontSubtitle
            font.bold: true
            elide: Text.ElideRight
        }
        RowLayout { id: extra; spacing: 0 }
    }
}
