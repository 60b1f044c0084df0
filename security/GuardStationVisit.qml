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
        // Out of sight, and out of a screen reader's reach, under the list drawn over it.
        visible: !listPanel.fadedIn
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: scroll.availableWidth
            spacing: Theme.spacingMedium

            Item { implicitHeight: 2 }

            Card {
                title: "Residente visitado"
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            text: root.visit.get("Name").text || "Nadie elegido aún"
                            textFormat: Text.PlainText
                            color: root.visit.get("Name").text ? Theme.text : Theme.muted
                            font.bold: true
                            wrapMode: Text.Wrap
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: root.visit.get("Address").text
                            textFormat: Text.PlainText
                            color: Theme.muted
                        }
                    }
                    ActionButton {
                        text: root.visit.get("Name").text ? "Cambiar" : "Elegir"
                        onClicked: root.controller.GetUsers()
                    }
                }
            }

            Card {
                title: "Visita"
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                Flow {
                    Layout.fillWidth: true
                    spacing: Theme.spacingTight
                    Repeater {
                        model: root.kinds
                        ChoiceButton {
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
                BoundField { widget: root.ui.get("txtDescriptionVisit"); placeholderText: "Descripción (nombre, empresa…)" }
                BoundField {
                    widget: root.ui.get("txtPlatesVisit")
                    placeholderText: "Identificador (placas)"
                    font.capitalization: Font.AllUppercase
                }
                RowLayout {
                    spacing: Theme.spacingMedium
                    PhotoSlot {
                        widget: root.ui.get("imgIdNewVisit")
                        caption: "Identificación"
                        canTake: root.controller.idNewVisitPhoto.hasCamera
                        onTake: root.controller.idNewVisitPhoto.FromCamera()
                    }
                    PhotoSlot {
                        widget: root.ui.get("imgPlatesNewVisit")
                        caption: "Placas"
                        canTake: root.controller.platesNewVisitPhoto.hasCamera
                        onTake: root.controller.platesNewVisitPhoto.FromCamera()
                    }
                }
            }

            ActionButton {
                text: "Registrar visita"
                highlighted: true
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                onClicked: root.controller.SaveNewVisitHandled()
            }

            Item { implicitHeight: 4 }
        }
    }

    // The residents of the association.
    FadePanel {
        id: listPanel
        anchors.fill: parent
        widget: root.ui.get("pnlResidentList")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: Theme.spacingMedium
            RowLayout {
                Layout.fillWidth: true
                Label { text: "¿A quién visita?"; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text; Layout.fillWidth: true }
                ActionButton { text: "Cerrar"; flat: true; onClicked: root.ui.get("pnlResidentList").shown = false }
            }
            BoundField { widget: root.ui.get("txtSearchUser"); placeholderText: "Buscar por nombre o calle"; onTextEdited: root.controller.SearchUser() }
            ListView {
                id: users
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: Theme.spacingSmall
                model: root.controller.users
                EmptyState { list: users; loader: root.controller.loader; text: "No hay residentes para mostrar" }
                delegate: EntryButton {
                    id: row
                    required property var item
                    required property int index
                    width: users.width
                    accessibleName: row.plainText(row.item.get("Name").text) + ", " + row.item.get("Address").text
                    background: Rectangle { radius: Theme.radiusMedium; color: row.down ? Theme.divider : Theme.surface; border.color: Theme.divider }
                    onClicked: root.controller.SelectUser(row.index)
                    contentItem: ColumnLayout {
                        spacing: 0
                        // The remarks after the name are the toolkit's colour markup; the name
                        // itself comes escaped.
                        EscapedMarkupLabel { Layout.fillWidth: true; text: row.item.get("Name").text; color: Theme.text; wrapMode: Text.Wrap }
                        Label { text: row.item.get("Address").text; textFormat: Text.PlainText; color: Theme.muted }
                    }
                }
            }
        }
    }
}
