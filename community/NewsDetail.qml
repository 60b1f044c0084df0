import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One notice: its picture (tap to enlarge), text, date, reactions and the way to its comments.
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
            WidgetImage {
                widget: root.d.get("ImageDetail")
                visible: root.d.get("ImageDetail").shown
                radius: Theme.radiusMedium
                fillMode: Image.PreserveAspectFit
                Layout.fillWidth: true
                Layout.preferredHeight: 180
                Accessible.role: Accessible.Button
                Accessible.name: "Ver imagen"
                Accessible.onPressAction: root.controller.ViewImage()
                MouseArea { anchors.fill: parent; onClicked: root.controller.ViewImage() }
            }
            PlainLabel { text: root.d.get("Title").text; font.bold: true; font.pixelSize: Theme.fontSubtitle; wrapMode: Text.Wrap; Layout.fillWidth: true }
            PlainLabel { text: root.d.get("Date").text; color: Theme.muted; font.pixelSize: Theme.fontSmall }
            PlainLabel { text: root.d.get("Content").text; wrapMode: Text.Wrap; Layout.fillWidth: true }
            RowLayout {
                Layout.fillWidth: true
                ReactionButton { caption: "Me gusta"; count: root.d.get("NumLikes").text; widget: root.d.get("btnLike"); onClicked: root.controller.DetailButton("btnLike") }
                ReactionButton { caption: "No me gusta"; count: root.d.get("NumDisLikes").text; widget: root.d.get("btnDislike"); onClicked: root.controller.DetailButton("btnDislike") }
            }
            ActionButton {
                visible: root.d.get("btnComments").shown
                text: root.d.get("Messages").text
                Layout.fillWidth: true
                onClicked: root.controller.ViewComments()
            }
        }
    }
}
