import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The desktop's message box: the title, the text and one button, all plain, never
// rich, shown when the app's `nativeDialog` asks for it.
Item {
    id: root
    property QtObject box: typeof nativeDialog !== "undefined" ? nativeDialog : null
    anchors.fill: parent

    Dialog {
        id: dialog
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 32 : 320, 420)
        modal: true
        closePolicy: Popup.NoAutoClose
        title: root.box ? root.box.title : ""
        header: PlainLabel {
            text: dialog.title
            visible: dialog.title !== ""
            wrapMode: Text.Wrap
            padding: Theme.spacingXLarge
            bottomPadding: 0
            font.bold: true
            font.pixelSize: Theme.fontSubtitle
        }
        background: Rectangle { color: Theme.surface; radius: Theme.radiusSmall }

        ColumnLayout {
            width: parent.width
            Label {
                Layout.fillWidth: true
                text: root.box ? root.box.text : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
            }
        }
        footer: DialogButtonBox {
            ActionButton {
                text: root.box ? root.box.button : ""
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: if (root.box) root.box.press()
    }

    function handleRequest() { dialog.open() }

    Connections {
        target: root.box
        function onShowRequested() { root.handleRequest() }
    }
}
