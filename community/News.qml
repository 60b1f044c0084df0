import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The association's notices: the list, a notice's detail, its comments, the new-notice form
// and the picture viewer.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            title: page.ui.get("lblTitle").text
            onBack: page.controller.Return()
            RefreshButton {
                visible: page.controller.currentSection === "List"
                onClicked: page.controller.RefreshScene()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            FadePanel {
                anchors.fill: parent
                widget: page.ui.get("pnlList")
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: Theme.spacingMedium
                    spacing: Theme.spacingMedium
                    ActionButton {
                        visible: page.ui.get("btnNewAdvice").shown
                        text: "Nuevo aviso"
                        highlighted: true
                        Layout.fillWidth: true
                        onClicked: page.controller.ViewNewAdvice()
                    }
                    ListView {
                        id: list
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        spacing: Theme.spacingMedium
                        model: page.controller.news
                        delegate: NewsItem {
                            id: card
                            required property int index
                            width: list.width
                            onTapped: function (button) { page.controller.NewsButton(card.index, button) }
                            Accessible.role: Accessible.Button
                            Accessible.name: card.item.get("Title").text
                            Accessible.onPressAction: page.controller.NewsButton(card.index, "item")
                            TapHandler { onTapped: page.controller.NewsButton(card.index, "item") }
                        }
                        EmptyState { list: list; loader: page.controller.loader; text: "No hay avisos" }
                        PullToReload {
                            list: list
                            busy: page.controller.loader.shown
                            onReload: page.controller.RefreshScene()
                        }
                    }
                }
            }
            NewsDetail { anchors.fill: parent; controller: page.controller; widget: page.ui.get("pnlDetail") }
            NewsComments { anchors.fill: parent; controller: page.controller; widget: page.ui.get("pnlComments") }
            NewsForm { anchors.fill: parent; controller: page.controller; widget: page.ui.get("pnlNewAdvice") }
            ImageViewer { anchors.fill: parent; viewer: page.controller.viewer; widget: page.ui.get("pnlViewImage") }
        }
    }
}
