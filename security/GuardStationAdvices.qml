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

    Rectangle { anchors.fill: parent; color: Theme.background }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: scroll.availableWidth
            spacing: Theme.spacing
            RowLayout {
                Layout.margins: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    Repeater {
                        model: ["Name", "Address", "Description"]
                        Label {
                            required property string modelData
                            text: root.notice.get(modelData).text
                            textFormat: Text.PlainText
                            color: Theme.text
                        }
                    }
                }
                Button {
                    text: "Avisos"
                    onClicked: root.controller.GetAdvicesAccess()
                }
            }
            BoundField { widget: root.ui.get("txtPlatesAdvice"); placeholderText: "Identificador (placas)"; Layout.leftMargin: 12; Layout.rightMargin: 12 }
            RowLayout {
                Layout.leftMargin: 12
                spacing: 8
                ColumnLayout {
                    WidgetImage { implicitWidth: 96; implicitHeight: 72; widget: root.ui.get("imgIdAdvice") }
                    Button { text: "Identificación"; flat: true; onClicked: root.controller.GetImageFromCamera_Id_Advice() }
                }
                ColumnLayout {
                    WidgetImage { implicitWidth: 96; implicitHeight: 72; widget: root.ui.get("imgPlatesAdvice") }
                    Button { text: "Placas"; flat: true; onClicked: root.controller.GetImageFromCamera_Plates_Advice() }
                }
            }
            Button { Layout.margins: 12; text: "Validar entrega"; onClicked: root.controller.SaveReportAdviceAccessHandled() }
        }
    }

    FadePanel {
        anchors.fill: parent
        widget: root.ui.get("pnlAdvicesList")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 8
            BoundField { widget: root.ui.get("txtSearchAdvice"); placeholderText: "Buscar aviso"; onTextEdited: root.controller.SearchAdvice() }
            ListView {
                id: advices
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 6
                model: root.controller.advices
                delegate: ItemDelegate {
                    id: row
                    required property var item
                    required property int index
                    width: advices.width
                    onClicked: root.controller.SelectAdviceAccess(row.index)
                    contentItem: ColumnLayout {
                        Repeater {
                            model: ["Title", "Code", "Description", "Resident", "Status", "Created"]
                            Label {
                                required property string modelData
                                visible: text !== ""
                                text: row.item.get(modelData).text
                                textFormat: Text.PlainText
                                color: Theme.text
                            }
                        }
                    }
                }
            }
        }
    }
}
