import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One coupon: its picture and offer, the user's code or the button that gets one, and the
// business's contacts.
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
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 160
                WidgetImage { anchors.fill: parent; widget: root.d.get("ImageCoupon"); radius: Theme.radiusMedium }
                Rectangle {
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: Theme.spacingMedium
                    visible: root.d.get("RemainingShare").text !== ""
                    radius: Theme.radius
                    color: Theme.primary
                    width: shares.implicitWidth + 16
                    height: 24
                    PlainLabel {
                        id: shares
                        anchors.centerIn: parent
                        text: "Compartir: " + root.d.get("RemainingShare").text
                        color: Theme.textOnPrimary
                        opacity: root.d.get("RemainingShare").alpha
                    }
                }
            }
            PlainLabel { text: root.d.get("Title").text; font.bold: true; font.pixelSize: Theme.fontSubtitle; wrapMode: Text.Wrap; Layout.fillWidth: true }
            PlainLabel { text: "Disponibles: " + root.d.get("Number").text; color: Theme.muted; font.pixelSize: Theme.fontSmall }
            PlainLabel { text: root.d.get("Description").text; wrapMode: Text.Wrap; Layout.fillWidth: true }
            PlainLabel { text: root.d.get("Address").text; color: Theme.muted; wrapMode: Text.Wrap; Layout.fillWidth: true }
            PlainLabel { text: root.d.get("Phone").text; color: Theme.muted }
            FadePanel {
                widget: root.d.get("pnlCode")
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.radius
                    color: Theme.surface
                    border.color: Theme.primary
                    PlainLabel {
                        anchors.centerIn: parent
                        text: root.d.get("Code").text
                        font.pixelSize: Theme.fontDisplay
                        font.bold: true
                        font.letterSpacing: 3
                        color: Theme.primary
                        Accessible.name: "Código " + text
                    }
                }
            }
            ActionButton {
                visible: root.d.get("btnGetCode").shown
                text: "Obtener código"
                highlighted: true
                Layout.fillWidth: true
                onClicked: root.controller.GetCodeHandled()
            }
            RowLayout {
                Layout.fillWidth: true
                ActionButton { text: "Llamar"; Layout.fillWidth: true; onClicked: root.controller.DetailButton("btnCall") }
                ActionButton { text: "Compartir"; Layout.fillWidth: true; onClicked: root.controller.DetailButton("btnShare") }
            }
            RowLayout {
                Layout.fillWidth: true
                ActionButton { text: "Sitio web"; enabled: root.d.get("btnWeb").enabled; Layout.fillWidth: true; onClicked: root.controller.DetailButton("btnWeb") }
                ActionButton { text: "Cómo llegar"; enabled: root.d.get("btnGPS").enabled; Layout.fillWidth: true; onClicked: root.controller.DetailButton("btnGPS") }
            }
        }
    }
}
