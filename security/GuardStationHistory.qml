import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The guard's history of codes: its search, each code with its exit button, and the exit scan.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var history: controller.part("pnlHistory")

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacingMedium

        RowLayout {
            Layout.fillWidth: true
            Label { text: "Historial"; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text; Layout.fillWidth: true }
            ActionButton { text: "Escanear salida"; highlighted: true; onClicked: root.controller.ScanExitCode() }
        }
        BoundField {
            widget: root.history.get("txtSearchCode")
            placeholderText: "Buscar código, visita o residente"
            inputMethodHints: Qt.ImhNoPredictiveText
            onTextEdited: root.controller.SearchCode()
        }

        // The guard's writes the server has not taken yet, oldest first. A plain column holds
        // the rows: the layout never keeps a row that the list rebuilds.
        Column {
            Layout.fillWidth: true
            spacing: Theme.spacingSmall
            Repeater {
                model: root.controller.outbox
                delegate: Rectangle {
                    id: kept
                    required property var item
                    required property int index
                    width: parent ? parent.width : 0
                    implicitHeight: keptLines.implicitHeight + 12
                    radius: Theme.radiusMedium
                    color: kept.item.get("btnResend").shown ? Theme.dangerSurface : Theme.warningSurface
                    border.color: Theme.divider
                    ColumnLayout {
                        id: keptLines
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingSmall }
                        spacing: Theme.spacingHair
                        PlainLabel {
                            Layout.fillWidth: true
                            text: kept.item.get("Title").text
                            wrapMode: Text.Wrap
                            color: Theme.text
                            font.bold: true
                        }
                        PlainLabel {
                            Layout.fillWidth: true
                            text: kept.item.get("Status").text + " · " + kept.item.get("Created").text
                                  + (kept.item.get("Message").text !== "" ? " · " + kept.item.get("Message").text : "")
                            wrapMode: Text.Wrap
                            color: kept.item.get("btnResend").shown ? Theme.danger : Theme.warning
                            font.pixelSize: Theme.fontSmall
                        }
                        RowLayout {
                            visible: kept.item.get("btnResend").shown
                            ActionButton {
                                text: "Reenviar"
                                accessibleName: "Reenviar " + kept.item.get("Title").text
                                onClicked: root.controller.OutboxButton(kept.index, "btnResend")
                            }
                            ActionButton {
                                text: "Descartar"
                                flat: true
                                accessibleName: "Descartar " + kept.item.get("Title").text
                                onClicked: root.controller.OutboxButton(kept.index, "btnDiscard")
                            }
                        }
                    }
                }
            }
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            // A card that scrolls out is kept and filled again with the code scrolling in.
            reuseItems: true
            model: root.controller.history
            delegate: CodeCard {
                id: card
                // Kept aside for another code: hidden, from readers too.
                property bool pooled: false
                ListView.onPooled: pooled = true
                ListView.onReused: pooled = false
                visible: !pooled
                width: list.width
                ActionButton {
                    // Set again when the card comes back from the pool, so that its row of
                    // buttons lays out for the code it now shows.
                    visible: !card.pooled && card.shown("btnGetOut")
                    text: "Registrar salida"
                    width: parent ? parent.width : implicitWidth
                    onClicked: root.controller.HistoryButton(card.index)
                }
            }
            PullToReload {
                list: list
                busy: root.controller.loader.shown
                onReload: root.controller.HistoryVigilantCodes()
            }
        }
    }

    // The exit scan's camera.
    FadePanel {
        anchors.fill: parent
        widget: root.ui.get("pnlExitQR")
        Rectangle { anchors.fill: parent; color: Theme.mediaBackground }
        WidgetImage { anchors.fill: parent; widget: root.ui.get("imgExitCamera"); fillMode: Image.PreserveAspectFit; placeholder: Theme.mediaBackground }
        Label {
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.topMargin: Theme.spacingLarge
            text: "Apunta al código QR del visitante que sale"
            color: Theme.textOnScrim
        }
        ActionButton {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottomMargin: Theme.spacingLarge
            text: "Cancelar"
            onClicked: root.controller.Return()
        }
    }
}
