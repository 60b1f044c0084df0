import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The desktop's share sheet: shows what a share hands over (the text, already on the
// clipboard, and the picture, already saved) when the app's `shareSheet` asks for it.
Item {
    id: root
    property QtObject sheet: typeof shareSheet !== "undefined" ? shareSheet : null
    anchors.fill: parent

    Dialog {
        id: dialog
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 32 : 320, 420)
        modal: true
        title: "Compartir"
        footer: DialogButtonBox {
            ActionButton {
                text: "Cerrar"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }

        ColumnLayout {
            width: parent.width
            spacing: Theme.spacing

            PlainLabel {
                Layout.fillWidth: true
                text: root.sheet ? root.sheet.text : ""
                wrapMode: Text.Wrap
                color: Theme.text
            }
            Image {
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? Math.min(240, implicitHeight) : 0
                visible: root.sheet !== null && root.sheet.pictureUrl.toString() !== ""
                source: root.sheet ? root.sheet.pictureUrl : ""
                fillMode: Image.PreserveAspectFit
                asynchronous: false
                cache: false
            }
            PlainLabel {
                Layout.fillWidth: true
                text: root.sheet ? root.sheet.notice : ""
                wrapMode: Text.Wrap
                color: Theme.muted
                font.pixelSize: Theme.fontSmall
            }
        }
    }

    function handleRequest() { dialog.open() }

    Connections {
        target: root.sheet
        function onShareRequested() { root.handleRequest() }
    }
}
