import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The entries, new and read, in two tabs; below them the buttons that write.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            Layout.fillWidth: true
            currentIndex: root.ui.get("lstReadComments").shown ? 1 : 0
            TabChoice {
                text: "Nuevos"
                onClicked: root.controller.RefreshNewMessages()
            }
            TabChoice {
                text: "Leídos"
                onClicked: root.controller.RefreshReadMessages()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Repeater {
                model: [
                    { widget: "lstNewComments", list: root.controller.newComments, read: false },
                    { widget: "lstReadComments", list: root.controller.readComments, read: true }
                ]
                FadePanel {
                    id: tab
                    required property var modelData
                    anchors.fill: parent
                    widget: root.ui.get(modelData.widget)
                    ListView {
                        id: entries
                        anchors.fill: parent
                        anchors.margins: Theme.spacingMedium
                        clip: true
                        spacing: Theme.spacingMedium
                        model: tab.modelData.list
                        delegate: CommentBoxEntry {
                            required property int index
                            width: entries.width
                            onReply: root.controller.EntryButton(tab.modelData.read, index, "btnReply")
                            onStore: root.controller.EntryButton(tab.modelData.read, index, "btnStore")
                        }
                        PullToReload {
                            list: entries
                            busy: root.controller.loader.shown
                            onReload: root.controller.RefreshScene()
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingMedium
            spacing: Theme.spacingMedium
            ActionButton {
                Layout.fillWidth: true
                highlighted: true
                text: root.ui.get("btnNewComment").text
                onClicked: root.controller.NewCommentHandled()
            }
            ActionButton {
                Layout.fillWidth: true
                visible: root.ui.get("btnMessageNeighbor").shown
                text: "Mensaje a vecino"
                onClicked: root.controller.NewMessageNeighborHandled()
            }
        }
    }
}
