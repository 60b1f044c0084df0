import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The raiser's own alert: where it is, whether it is only sent or already attended with the
// guard station's report, a note when it went without the phone's position, and the calls to
// the guard station and to the emergency number.
Flickable {
    id: root
    property var controller
    readonly property var owner: controller.part("pnlOwner")
    readonly property bool attended: owner.get("Status").text === "Atendida"
    contentHeight: column.implicitHeight + 32
    clip: true

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: Theme.spacing
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.attended ? "Tu alerta fue atendida" : "Tu alerta está activa"
            font.pixelSize: Theme.fontHeadline
            font.bold: true
            color: Theme.tone(root.owner.get("Status").color)
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: status.implicitWidth + 32
            implicitHeight: 36
            radius: 18
            color: Theme.tone(root.owner.get("Status").color)
            PlainLabel {
                id: status
                anchors.centerIn: parent
                text: root.owner.get("Status").text
                color: Theme.textOnPrimary
                font.pixelSize: Theme.fontTitle
                font.bold: true
                Accessible.name: "Estado: " + text
            }
        }
        WidgetImage {
            widget: root.owner.get("ImagePlace")
            radius: Theme.radius
            Layout.fillWidth: true
            Layout.preferredHeight: 120
        }
        PlainLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.owner.get("PlaceName").text
            font.pixelSize: Theme.fontTitle
            font.bold: true
            color: Theme.text
        }
        PlainLabel {
            Layout.fillWidth: true
            visible: root.owner.get("NoLocation").shown
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.owner.get("NoLocation").text
            color: Theme.warning
        }
        RowLayout {
            Layout.fillWidth: true
            visible: !root.attended
            spacing: Theme.spacingMedium
            WidgetImage {
                widget: root.owner.get("ImageUser")
                radius: 24
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
            }
            Label {
                Layout.fillWidth: true
                text: "La caseta de vigilancia y tus vecinos ya fueron avisados."
                wrapMode: Text.Wrap
                color: Theme.muted
            }
        }
        Card {
            Layout.fillWidth: true
            visible: root.attended
            Label { text: "Reporte de la caseta"; font.bold: true; color: Theme.text }
            WidgetText {
                Layout.fillWidth: true
                widget: root.owner.get("Report")
                wrapMode: Text.Wrap
                color: Theme.text
            }
            PlainLabel {
                Layout.fillWidth: true
                text: root.owner.get("ReportDate").text
                color: Theme.muted
                font.pixelSize: Theme.fontSmall
            }
        }
        ActionButton {
            Layout.fillWidth: true
            visible: root.owner.get("btnCallGuard").shown
            text: root.owner.get("btnCallGuard").text
            highlighted: true
            onClicked: root.controller.OwnerButton("btnCallGuard")
        }
        ActionButton {
            Layout.fillWidth: true
            visible: root.owner.get("btnCallEmergency").shown
            text: root.owner.get("btnCallEmergency").text
            onClicked: root.controller.OwnerButton("btnCallEmergency")
        }
        ActionButton {
            Layout.fillWidth: true
            visible: root.controller.ui.get("btnNewAlert").shown
            text: "Nueva alerta"
            flat: true
            onClicked: root.controller.NewAlert()
        }
    }
}
