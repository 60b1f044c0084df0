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
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            BoundField {
                widget: root.history.get("txtSearchCode")
                placeholderText: "Buscar código, descripción o residente"
                onTextEdited: root.controller.SearchCode()
            }
            Button { text: "Escanear salida"; onClicked: root.controller.ScanExitCode() }
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: root.controller.history
            delegate: Rectangle {
                id: card
                required property var item
                required property int index
                width: list.width
                implicitHeight: body.implicitHeight + 20
                radius: Theme.radius
                color: Theme.surface
                border.color: Theme.divider

                ColumnLayout {
                    id: body
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 10
                    spacing: 2
                    Repeater {
                        model: ["Title", "Code", "Type", "Description", "Resident", "Status", "Created", "Vigilant", "GetOut", "Validity", "Tracking"]
                        Label {
                            required property string modelData
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: card.item.get(modelData).text
                            textFormat: Text.PlainText
                            color: modelData === "Title" ? Theme.text : Theme.muted
                            wrapMode: Text.Wrap
                        }
                    }
                    Button {
                        visible: card.item.get("btnGetOut").shown
                        text: "Registrar salida"
                        flat: true
                        onClicked: root.controller.HistoryButton(card.index)
                    }
                }
            }
        }
    }

    // The exit scan's camera.
    FadePanel {
        anchors.fill: parent
        widget: root.ui.get("pnlExitQR")
        Rectangle { anchors.fill: parent; color: "black" }
        WidgetImage { anchors.fill: parent; widget: root.ui.get("imgExitCamera"); fillMode: Image.PreserveAspectFit }
        Button {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottomMargin: 16
            text: "Cancelar"
            onClicked: root.controller.Return()
        }
    }
}
