import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The access tags of the property's vehicles, each with its switch and its notifications.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            title: "Tags de acceso"
            onBack: page.controller.Return()
            RefreshButton {
                onClicked: page.controller.Reload()
            }
        }
        FadePanel {
            widget: page.ui.get("lblDebtor")
            Layout.fillWidth: true
            implicitHeight: visible ? 44 : 0
            Rectangle {
                anchors.fill: parent
                color: Theme.dangerSurface
                PlainLabel {
                    anchors.fill: parent
                    anchors.leftMargin: Theme.spacing
                    anchors.rightMargin: Theme.spacing
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: page.ui.get("lblDebtor").text
                    color: Theme.danger
                    font.bold: true
                    wrapMode: Text.Wrap
                }
            }
        }
        FadePanel {
            widget: page.ui.get("pnlList")
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: list
                anchors.fill: parent
                anchors.margins: Theme.spacing
                spacing: Theme.spacingMedium
                clip: true
                model: page.controller.tags
                delegate: TagCard {
                    required property int index
                    width: list.width
                    onSwitchTag: page.controller.EnableTagAt(index)
                    onSwitchNotifications: page.controller.EnableNotificationsAt(index)
                }
                EmptyState { list: list; loader: page.controller.loader; text: "No hay tags registrados" }
                PullToReload {
                    list: list
                    busy: page.controller.loader.shown
                    onReload: page.controller.Reload()
                }
            }
        }
    }
}
