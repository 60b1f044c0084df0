import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The verdict on the last code across the whole width: green "ACCESO PERMITIDO" or red with the
// reason, the code in large type, the house and the validity window. A tap puts it away; it
// also goes when the next code is sent. A screen reader hears it when it appears.
Rectangle {
    id: band
    property var controller
    readonly property var parts: controller.part("pnlVerdict")
    readonly property bool shown: controller.ui.get("pnlVerdict").shown
    readonly property string verdictText: parts.get("lblVerdict").text

    visible: shown
    height: shown ? content.implicitHeight + 24 : 0
    color: Theme.tone(controller.ui.get("pnlVerdict").color)

    // Read out as one notification when it shows, and again whenever what it says changes.
    Accessible.role: Accessible.Notification
    Accessible.name: [verdictText, parts.get("lblVerdictCode").text, parts.get("lblVerdictHouse").text,
                      parts.get("lblVerdictValidity").text].filter(t => t !== "").join(". ")
    Accessible.description: "Toca para ocultar"
    Accessible.onPressAction: band.controller.DismissVerdict()

    TapHandler { onTapped: band.controller.DismissVerdict() }

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacing }
        spacing: Theme.spacingHair
        PlainLabel {
            objectName: "lblVerdict"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: band.verdictText
            color: Theme.textOnPrimary
            font.pixelSize: Theme.fontHero
            font.bold: true
        }
        PlainLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: band.parts.get("lblVerdictCode").text
            color: Theme.textOnPrimary
            font.pixelSize: Theme.fontCode
            font.bold: true
            font.letterSpacing: 6
        }
        PlainLabel {
            visible: text !== ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: band.parts.get("lblVerdictHouse").text
            color: Theme.textOnPrimary
            font.pixelSize: Theme.fontTitle
        }
        PlainLabel {
            visible: text !== ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: band.parts.get("lblVerdictValidity").text
            color: Theme.textOnPrimary
            font.pixelSize: Theme.fontSubtitle
        }
        ActionButton {
            visible: band.parts.get("btnRetry").shown
            Layout.alignment: Qt.AlignHCenter
            text: "Reintentar"
            onClicked: band.controller.RetryValidation()
        }
    }
}
