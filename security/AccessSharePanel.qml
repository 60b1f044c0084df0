import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// What goes to WhatsApp when a code is shared through the share panel: the text and the QR.
FadePanel {
    id: root
    property var controller
    readonly property var share: controller.part("pnlShare")

    Rectangle { anchors.fill: parent; color: Theme.surface }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingLarge
        spacing: Theme.spacing
        Label {
            Layout.fillWidth: true
            text: root.share.get("ShareText").text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.text
        }
        WidgetImage {
            widget: root.share.get("imgShare")
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 220
            Layout.preferredHeight: 220
            fillMode: Image.PreserveAspectFit
        }
        Item { Layout.fillHeight: true }
        ActionButton {
            text: "Enviar por WhatsApp"
            Layout.fillWidth: true
            onClicked: root.controller.ShareScreenShotCode()
        }
    }
}
