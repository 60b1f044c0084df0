import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A payment's history: one entry per movement, with the receipt it carried.
FadePanel {
    id: root
    property var controller

    Rectangle { anchors.fill: parent; color: Theme.background }

    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        clip: true
        spacing: Theme.spacingMedium
        model: root.controller.history
        header: Item {
            width: list.width
            height: list.count === 0 ? empty.implicitHeight + 16 : 0
            Label {
                id: empty
                visible: list.count === 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Sin movimientos de este pago"
                color: Theme.muted
            }
        }
        delegate: Card {
            id: entry
            required property int index
            required property var item
            width: list.width
            padding: Theme.spacingMedium
            RowLayout {
                Layout.fillWidth: true
                WidgetText { Layout.fillWidth: true; widget: entry.item.get("Name"); color: Theme.text; wrapMode: Text.Wrap }
                ActionButton {
                    visible: entry.item.get("btnDownload").shown
                    text: "Ver recibo"
                    onClicked: root.controller.DownloadHistoryImage(entry.index)
                }
            }
        }
        PullToReload {
            list: list
            busy: root.controller.loader.shown
            onReload: root.controller.ViewHistoryHandled()
        }
    }
}
