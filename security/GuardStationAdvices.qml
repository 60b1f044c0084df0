import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The residents' delivery notices: the picked notice with its identifier and photos, and the
// list of notices with its search.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var notice: controller.part("pnlAdvices")
    readonly property bool picked: notice.get("Name").text !== ""

    Rectangle { anchors.fill: parent; color: Theme.background }

    ScrollView {
        id: scroll
        // Out of sight, and out of a screen reader's reach, under the list drawn over it.
        visible: !listPanel.fadedIn
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: scroll.availableWidth
            spacing: Theme.spacingMedium

            Item { implicitHeight: 2 }

            Card {
                title: "Aviso"
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                Label {
                    visible: !root.picked
                    Layout.fillWidth: true
                    text: "Elige el aviso del residente que espera la entrega."
                    color: Theme.muted
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: ["Name", "Address", "Description"]
                    Label {
                        required property string modelData
                        required property int index
                        visible: text !== ""
                        Layout.fillWidth: true
                        text: root.notice.get(modelData).text
                        textFormat: Text.PlainText
                        color: index === 1 ? Theme.muted : Theme.text
                        font.bold: index === 0
                        wrapMode: Text.Wrap
                    }
                }
                ActionButton { text: root.picked ? "Cambiar aviso" : "Ver avisos"; onClicked: root.controller.GetAdvicesAccess() }
            }

            Card {
                title: "Entrega"
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                BoundField {
                    widget: root.ui.get("txtPlatesAdvice")
                    placeholderText: "Identificador (placas, opcional)"
                    font.capitalization: Font.AllUppercase
                }
                RowLayout {
                    spacing: Theme.spacingMedium
                    PhotoSlot {
                        widget: root.ui.get("imgIdAdvice")
                        caption: "Identificación"
                        canTake: root.controller.idAdvicePhoto.hasCamera
                        onTake: root.controller.idAdvicePhoto.FromCamera()
                    }
                    PhotoSlot {
                        widget: root.ui.get("imgPlatesAdvice")
                        caption: "Placas"
                        canTake: root.controller.platesAdvicePhoto.hasCamera
                        onTake: root.controller.platesAdvicePhoto.FromCamera()
                    }
                }
            }

            ActionButton {
                text: "Validar entrega"
                highlighted: true
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                onClicked: root.controller.SaveReportAdviceAccessHandled()
            }

            Item { implicitHeight: 4 }
        }
    }

    FadePanel {
        id: listPanel
        anchors.fill: parent
        widget: root.ui.get("pnlAdvicesList")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: Theme.spacingMedium
            RowLayout {
                Layout.fillWidth: true
                Label { text: "Avisos pendientes"; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text; Layout.fillWidth: true }
                ActionButton { text: "Cerrar"; flat: true; onClicked: root.ui.get("pnlAdvicesList").shown = false }
            }
            BoundField { widget: root.ui.get("txtSearchAdvice"); placeholderText: "Buscar aviso"; onTextEdited: root.controller.SearchAdvice() }
            ListView {
                id: advices
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: Theme.spacingMedium
                model: root.controller.advices
                delegate: CodeCard {
                    id: card
                    width: advices.width
                    showsExitStatus: false
                    ActionButton {
                        text: "Elegir"
                        width: parent ? parent.width : implicitWidth
                        onClicked: root.controller.SelectAdviceAccess(card.index)
                    }
                }
            }
        }
    }
}
