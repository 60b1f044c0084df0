import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A visit without code: the resident visited (picked from the resident list), the kind, the
// description, the identifier and the photos.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var visit: controller.part("pnlWithoutCode")
    readonly property var kinds: [
        { name: "tglVisitPersonal", caption: "Personal" }, { name: "tglVisitService", caption: "Servicio" },
        { name: "tglVisitDelivery", caption: "Entrega" }
    ]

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
                    Label { text: root.visit.get("Name").text || "Selecciona al residente"; textFormat: Text.PlainText; color: Theme.text }
                    Label { text: root.visit.get("Address").text; textFormat: Text.PlainText; color: Theme.muted }
                }
                Button {
                    text: "Residentes"
                    onClicked: {
                        root.ui.get("pnlResidentList").shown = true
                        root.controller.GetUsers()
                    }
                }
            }
            Flow {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                spacing: 4
                Repeater {
                    model: root.kinds
                    RadioButton {
                        required property var modelData
                        text: modelData.caption
                        autoExclusive: false
                        checked: root.ui.get(modelData.name).checked
                        onToggled: {
                            for (let i = 0; i < root.kinds.length; ++i)
                                root.ui.get(root.kinds[i].name).checked = root.kinds[i].name === modelData.name
                            checked = Qt.binding(() => root.ui.get(modelData.name).checked)
                            root.controller.SelectAccessVisit()
                        }
                    }
                }
            }
            BoundField { widget: root.ui.get("txtDescriptionVisit"); placeholderText: "Descripción"; Layout.leftMargin: 12; Layout.rightMargin: 12 }
            BoundField { widget: root.ui.get("txtPlatesVisit"); placeholderText: "Identificador (placas)"; Layout.leftMargin: 12; Layout.rightMargin: 12 }
            RowLayout {
                Layout.leftMargin: 12
                spacing: 8
                ColumnLayout {
                    WidgetImage { implicitWidth: 96; implicitHeight: 72; widget: root.ui.get("imgIdNewVisit") }
                    Button { text: "Identificación"; flat: true; onClicked: root.controller.GetImageFromCamera_Id_NewVisit() }
                }
                ColumnLayout {
                    WidgetImage { implicitWidth: 96; implicitHeight: 72; widget: root.ui.get("imgPlatesNewVisit") }
                    Button { text: "Placas"; flat: true; onClicked: root.controller.GetImageFromCamera_Plates_NewVisit() }
                }
            }
            Button { Layout.margins: 12; text: "Registrar visita"; onClicked: root.controller.SaveNewVisitHandled() }
        }
    }

    // The residents of the association.
    FadePanel {
        anchors.fill: parent
        widget: root.ui.get("pnlResidentList")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 8
            BoundField { widget: root.ui.get("txtSearchUser"); placeholderText: "Buscar residente"; onTextEdited: root.controller.SearchUser() }
            ListView {
                id: users
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 6
                model: root.controller.users
                delegate: ItemDelegate {
                    id: row
                    required property var item
                    required property int index
                    width: users.width
                    onClicked: root.controller.SelectUser(row.index)
                    contentItem: ColumnLayout {
                        Label { text: row.item.get("Name").text; textFormat: Text.StyledText; color: Theme.text }
                        Label { text: row.item.get("Address").text; textFormat: Text.PlainText; color: Theme.muted }
                    }
                }
            }
        }
    }
}
