import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The figures of the finances drawn: income against expenses over the last months (paired
// bars), and homes up to date against homes in debt (one split bar with its counts).
ColumnLayout {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property color incomeColor: Theme.success
    readonly property color expenseColor: Theme.danger
    spacing: Theme.spacingSmall

    Text { text: "Ingresos y egresos por mes"; color: Theme.muted; font.pixelSize: Theme.fontSmall; font.bold: true }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 120
        Accessible.role: Accessible.Graphic
        Accessible.name: "Gráfica de ingresos y egresos por mes"
        Item {
            id: bars
            anchors.fill: parent
            anchors.bottomMargin: Theme.spacingLarge
            readonly property real slot: (root.width - 4 * 5) / 6
            readonly property real tall: 104
            Repeater {
                model: root.controller.chartMonths
                delegate: Item {
                    id: month
                    required property int index
                    required property var item
                    x: month.index * (bars.slot + 4)
                    width: bars.slot
                    height: bars.tall
                    readonly property real highest: Math.max(1, root.controller.chartTop)
                    Rectangle {
                        width: bars.slot / 2 - 1
                        y: bars.tall - height
                        height: bars.tall * month.item.get("In").value / month.highest
                        color: root.incomeColor
                        radius: 2
                    }
                    Rectangle {
                        x: bars.slot / 2 + 1
                        width: bars.slot / 2 - 1
                        y: bars.tall - height
                        height: bars.tall * month.item.get("Out").value / month.highest
                        color: root.expenseColor
                        radius: 2
                    }
                    Text {
                        textFormat: Text.PlainText
                        y: bars.tall + 2
                        x: (bars.slot - width) / 2
                        text: month.item.get("Month").text
                        font.pixelSize: Theme.fontCaption
                        color: Theme.muted
                    }
                }
            }
        }
    }
    RowLayout {
        spacing: Theme.spacing
        Rectangle { width: 10; height: 10; color: root.incomeColor }
        Text { text: "Ingresos"; font.pixelSize: Theme.fontCaption; color: Theme.text }
        Rectangle { width: 10; height: 10; color: root.expenseColor }
        Text { text: "Egresos"; font.pixelSize: Theme.fontCaption; color: Theme.text }
    }

    Text { text: "Casas al corriente y con adeudo"; color: Theme.muted; font.pixelSize: Theme.fontSmall; font.bold: true }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 18
        radius: 9
        color: root.expenseColor
        Accessible.role: Accessible.Graphic
        Accessible.name: "Casas al corriente: " + root.ui.get("lblPay").text + ", con adeudo: " + root.ui.get("lblNoPay").text
        Rectangle {
            width: root.width * root.ui.get("imgBarPay").value
            height: 18
            radius: 9
            color: root.incomeColor
        }
    }
    // One entry a line: "Con adeudo: 12 Casas" does not fit half a phone's width.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        EntryButton {
            Layout.fillWidth: true
            text: "Al corriente: " + root.ui.get("lblPay").text
            onClicked: root.controller.ViewPayUsers()
        }
        EntryButton {
            Layout.fillWidth: true
            text: "Con adeudo: " + root.ui.get("lblNoPay").text
            onClicked: root.controller.ViewNoPayUsers()
        }
    }
}
