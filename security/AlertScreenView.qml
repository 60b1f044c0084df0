import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// What the neighbour-watch and SOS screens share: the bar with the way back and the history,
// the alarm banner of the guard station, the guard's waiting panel, the raiser's own alert,
// the active alerts, the report panel, the history, and the countdown over them all before a
// raised alert goes out. The screen's creation form goes in as
// the default content.
ColumnLayout {
    id: root
    property var controller
    property string title
    default property alias creation: creationPanel.data
    readonly property var ui: controller.ui
    spacing: 0

    HeaderBar {
        title: root.title
        onBack: root.controller.Return()
        BarButton {
            visible: root.controller.currentSection !== "HistoryAlert"
            text: "Historial"
            onClicked: root.controller.ViewHistoryAlert()
        }
        RefreshButton {
            visible: root.controller.currentSection === "HistoryAlert"
            onClicked: root.controller.ViewHistoryAlert()
        }
    }

    // The guard station's alarm: shown while alerts are active, with or without sound.
    FadePanel {
        id: alarm
        widget: root.ui.get("pnlAlarm")
        Layout.fillWidth: true
        implicitHeight: visible ? 48 : 0
        Rectangle {
            anchors.fill: parent
            color: Theme.danger
            SequentialAnimation on opacity {
                running: alarm.visible
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.6; duration: 500 }
                NumberAnimation { from: 0.6; to: 1; duration: 500 }
            }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacing
            anchors.rightMargin: Theme.spacingTight
            Label {
                Layout.fillWidth: true
                text: "¡Alerta activa!"
                color: Theme.textOnPrimary
                font.bold: true
                font.pixelSize: Theme.fontSubtitle
            }
            FlatSwitch {
                text: "Sonido"
                Material.foreground: Theme.textOnPrimary
                checked: root.ui.get("tglSound").checked
                onToggled: {
                    root.ui.get("tglSound").checked = checked
                    root.controller.SoundAlert()
                }
            }
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        FadePanel {
            id: creationPanel
            anchors.fill: parent
            widget: root.ui.get("pnlCreateAlert")
        }

        FadePanel {
            anchors.fill: parent
            widget: root.ui.get("pnlStandby")
            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: Theme.spacing
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 72
                    height: 72
                    radius: 36
                    color: Theme.successSurface
                    Rectangle { anchors.centerIn: parent; width: 28; height: 28; radius: 14; color: Theme.success }
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Sin alertas activas"
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                    color: Theme.text
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Las alertas de los residentes aparecen aquí y suenan en la caseta."
                    color: Theme.muted
                }
            }
        }

        FadePanel {
            anchors.fill: parent
            widget: root.ui.get("pnlOwner")
            AlertOwnerPanel {
                anchors.fill: parent
                controller: root.controller
            }
        }

        FadePanel {
            anchors.fill: parent
            widget: root.ui.get("pnlActiveAlert")
            ListView {
                id: active
                anchors.fill: parent
                anchors.margins: Theme.spacing
                clip: true
                spacing: Theme.spacingMedium
                model: root.controller.activeAlerts
                EmptyState { list: active; loader: root.controller.loader; text: "No hay alertas activas" }
                header: RowLayout {
                    width: active.width
                    Label {
                        Layout.fillWidth: true
                        bottomPadding: Theme.spacingMedium
                        text: "Alertas activas"
                        font.pixelSize: Theme.fontTitle
                        font.bold: true
                        color: Theme.text
                    }
                    ActionButton {
                        visible: root.ui.get("btnNewAlert").shown
                        text: "Nueva alerta"
                        highlighted: true
                        onClicked: root.controller.NewAlert()
                    }
                }
                delegate: AlertCard {
                    required property int index
                    width: active.width
                    onButton: function (name) { root.controller.AlertButton(index, name) }
                }
            }
        }

        FadePanel {
            anchors.fill: parent
            widget: root.ui.get("pnlReport")
            Flickable {
                anchors.fill: parent
                anchors.margins: Theme.spacing
                contentHeight: reportColumn.implicitHeight
                clip: true
                ColumnLayout {
                    id: reportColumn
                    width: parent.width
                    spacing: Theme.spacingMedium
                    Label { text: "Reporte de emergencia"; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text }
                    TextArea {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 96
                        placeholderText: "Escribe lo que se hizo"
                        Accessible.name: placeholderText
                        wrapMode: TextEdit.Wrap
                        text: root.ui.get("txtReport").wholeText
                        onTextChanged: if (text !== root.ui.get("txtReport").wholeText) root.ui.get("txtReport").wholeText = text
                    }
                    AlertCard {
                        item: root.controller.reportCard
                        onButton: function (name) { root.controller.ReportButton(name) }
                    }
                }
            }
        }

        FadePanel {
            anchors.fill: parent
            widget: root.ui.get("pnlHistory")
            ListView {
                id: historyList
                anchors.fill: parent
                anchors.margins: Theme.spacing
                clip: true
                spacing: Theme.spacingMedium
                model: root.controller.history
                EmptyState { list: historyList; loader: root.controller.loader; text: "No hay alertas en el historial" }
                header: Label {
                    width: historyList.width
                    bottomPadding: Theme.spacingMedium
                    text: "Historial de alertas"
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                    color: Theme.text
                }
                delegate: AlertHistoryItem {
                    required property int index
                    width: historyList.width
                    onDone: root.controller.HistoryButton(index)
                }
                PullToReload {
                    list: historyList
                    busy: root.controller.loader.shown
                    onReload: root.controller.ViewHistoryAlert()
                }
            }
        }

        AlertCountdownPanel {
            anchors.fill: parent
            controller: root.controller
        }
    }
}
