import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One advert: its pictures, text and price, the poster's contacts, and for the poster the
// edit and sold/active buttons.
FadePanel {
    id: root
    property var controller
    readonly property var d: controller.detail

    Rectangle { anchors.fill: parent; color: Theme.background }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * Theme.spacing
        clip: true
        ColumnLayout {
            id: column
            x: Theme.spacing
            y: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            spacing: Theme.spacingMedium
            PictureRow { model: root.controller.detailImages; side: 150 }
            PlainLabel { text: root.d.get("Title").text; font.bold: true; font.pixelSize: Theme.fontSubtitle; wrapMode: Text.Wrap; Layout.fillWidth: true }
            RowLayout {
                PlainLabel { text: root.d.get("Price").text; color: Theme.primary; font.bold: true; font.pixelSize: Theme.fontBody }
                PlainLabel { visible: root.d.get("Sold").shown; text: root.d.get("Sold").text; color: Theme.danger; font.bold: true }
            }
            PlainLabel { text: root.d.get("Date").text + ", " + root.d.get("Time").text; color: Theme.muted; font.pixelSize: Theme.fontSmall }
            PlainLabel { text: root.d.get("Content").text; wrapMode: Text.Wrap; Layout.fillWidth: true }
            RowLayout {
                Layout.fillWidth: true
                ActionButton { text: "Llamar"; Layout.fillWidth: true; onClicked: root.controller.DetailButton("btnCall") }
                ActionButton { text: "Correo"; Layout.fillWidth: true; onClicked: root.controller.DetailButton("btnEmail") }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: root.d.get("btnEdit").shown
                ActionButton { text: "Editar"; Layout.fillWidth: true; enabled: root.d.get("btnEdit").enabled; onClicked: root.controller.EditAdviceHandled() }
                ActionButton {
                    visible: root.d.get("btnSold").shown
                    enabled: root.d.get("btnSold").enabled
                    text: "Marcar vendido"
                    highlighted: true
                    Layout.fillWidth: true
                    onClicked: root.controller.SoldAdvice()
                }
                ActionButton {
                    visible: root.d.get("btnActive").shown
                    enabled: root.d.get("btnActive").enabled
                    text: "Reactivar"
                    highlighted: true
                    Layout.fillWidth: true
                    onClicked: root.controller.ActiveAdvice()
                }
            }
        }
    }
}
