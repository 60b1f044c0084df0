import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A form that writes one entry: a complaint or suggestion, or a guard's report with its picture.
FadePanel {
    id: root
    property var controller
    property string title
    property string hint
    property QtObject input
    property string placeholder
    property string sendText
    property bool withPicture: false
    signal send()

    Rectangle { anchors.fill: parent; color: Theme.background }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: scroll.availableWidth
            spacing: Theme.spacingMedium
            Item { implicitHeight: 2 }
            Card {
                title: root.title
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                Label {
                    Layout.fillWidth: true
                    text: root.hint
                    textFormat: Text.PlainText
                    color: Theme.muted
                    wrapMode: Text.Wrap
                }
                TextArea {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 160
                    placeholderText: root.placeholder
                    Accessible.name: root.placeholder
                    wrapMode: TextEdit.Wrap
                    text: root.input ? root.input.wholeText : ""
                    onTextChanged: if (root.input && root.input.wholeText !== text) root.input.wholeText = text
                }
                RowLayout {
                    visible: root.withPicture
                    spacing: Theme.spacingMedium
                    PhotoSlot {
                        widget: root.controller.ui.get("imgReport")
                        caption: "Tomar foto"
                        onTake: root.controller.reportPhoto.FromCamera()
                    }
                    ActionButton {
                        text: "Galería"
                        flat: true
                        onClicked: root.controller.reportPhoto.FromGallery()
                    }
                }
            }
            ActionButton {
                text: root.sendText
                highlighted: true
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                onClicked: root.send()
            }
        }
    }
}
