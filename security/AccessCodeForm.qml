import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The resident's main panel: the kind of access, the description, the last valid day, the
// guest count or the authorized person with photos, the new code with its QR, the delivery
// notice and the home-availability switch.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var kinds: [
        { name: "tglPersonal", caption: "Personal" }, { name: "tglService", caption: "Servicio" },
        { name: "tglDelivery", caption: "Entrega" }, { name: "tglParty", caption: "Fiesta" },
        { name: "tglPermanent", caption: "Permanente" }, { name: "tglWorks", caption: "Obra" }
    ]
    readonly property var deliveries: [
        { name: "tglFood", caption: "Comida y bebida" }, { name: "tglParcel", caption: "Paquetería" },
        { name: "tglOther", caption: "Otros" }
    ]

    // One toggle of a group on, the others off; then the controller reads them.
    function pick(group, chosen) {
        for (let i = 0; i < group.length; ++i)
            root.ui.get(group[i].name).checked = group[i].name === chosen
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: Theme.spacing

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: Theme.spacing
                Label { text: "Mi casa recibe visitas"; color: Theme.text; Layout.fillWidth: true }
                FlatSwitch {
                    label: "Mi casa recibe visitas"
                    checked: root.ui.get("tglStatusVisit").checked
                    onToggled: {
                        root.ui.get("tglStatusVisit").checked = checked
                        checked = Qt.binding(() => root.ui.get("tglStatusVisit").checked)
                        root.controller.UpdateStatusVisit()
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                spacing: Theme.spacingTight
                Repeater {
                    model: root.kinds
                    ChoiceButton {
                        required property var modelData
                        text: modelData.caption
                        autoExclusive: false
                        checked: root.ui.get(modelData.name).checked
                        onToggled: {
                            root.pick(root.kinds, modelData.name)
                            checked = Qt.binding(() => root.ui.get(modelData.name).checked)
                            root.controller.SelectAccess()
                        }
                    }
                }
            }

            BoundField {
                widget: root.ui.get("txtDescription")
                placeholderText: "Descripción o nombre de la visita"
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
            }

            FadePanel {
                widget: root.ui.get("pnlValidity")
                Layout.fillWidth: true
                implicitHeight: visible ? validity.implicitHeight : 0
                RowLayout {
                    id: validity
                    anchors.fill: parent
                    anchors.leftMargin: Theme.spacing
                    anchors.rightMargin: Theme.spacing
                    Label { text: "Vigencia"; color: Theme.muted }
                    BoundField { widget: root.ui.get("txtDay"); placeholderText: "dd"; inputMethodHints: Qt.ImhDigitsOnly }
                    BoundField { widget: root.ui.get("txtMonth"); placeholderText: "mm"; inputMethodHints: Qt.ImhDigitsOnly }
                    BoundField { widget: root.ui.get("txtYear"); placeholderText: "aaaa"; inputMethodHints: Qt.ImhDigitsOnly }
                }
            }

            FadePanel {
                widget: root.ui.get("pnlNumPersons")
                Layout.fillWidth: true
                implicitHeight: visible ? persons.implicitHeight : 0
                RowLayout {
                    id: persons
                    anchors.fill: parent
                    anchors.leftMargin: Theme.spacing
                    anchors.rightMargin: Theme.spacing
                    BoundField { widget: root.ui.get("txtNumPersons"); placeholderText: "Número de personas"; inputMethodHints: Qt.ImhDigitsOnly }
                    ActionButton { text: "Lista de invitados"; onClicked: root.controller.ListAuthorizedPersonHandled() }
                }
            }

            FadePanel {
                widget: root.ui.get("pnlPermanentPhotos")
                Layout.fillWidth: true
                implicitHeight: visible ? permanent.implicitHeight : 0
                ColumnLayout {
                    id: permanent
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: Theme.spacing
                    anchors.rightMargin: Theme.spacing
                    ChoiceList {
                        label: "Tipo de acceso permanente"
                        Layout.fillWidth: true
                        model: root.ui.get("ddPermanentType").options
                        currentIndex: root.ui.get("ddPermanentType").index
                        onActivated: function(index) {
                            root.ui.get("ddPermanentType").index = index
                            root.ui.get("ddPermanentType").text = textAt(index)
                        }
                    }
                    BoundField { widget: root.ui.get("txtAuthorizedPerson"); placeholderText: "Persona autorizada" }
                    RowLayout {
                        spacing: Theme.spacingMedium
                        Repeater {
                            model: [
                                { slot: "imgPerm1", photo: "permPhoto1" },
                                { slot: "imgPerm2", photo: "permPhoto2" },
                                { slot: "imgPerm3", photo: "permPhoto3" }
                            ]
                            ColumnLayout {
                                required property var modelData
                                WidgetImage {
                                    widget: root.ui.get(modelData.slot)
                                    Layout.preferredWidth: 88
                                    Layout.preferredHeight: 88
                                    radius: Theme.radiusMedium
                                }
                                ActionButton {
                                    text: "Foto"
                                    enabled: root.controller[modelData.photo].hasCamera
                                    Layout.preferredWidth: 88
                                    onClicked: root.controller[modelData.photo].FromCamera()
                                }
                            }
                        }
                    }
                }
            }

            FadePanel {
                widget: root.ui.get("pnlQR")
                Layout.fillWidth: true
                implicitHeight: visible ? codeBox.implicitHeight : 0
                ColumnLayout {
                    id: codeBox
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: Theme.spacing
                    anchors.rightMargin: Theme.spacing
                    ActionButton {
                        text: "Generar código"
                        highlighted: true
                        Layout.fillWidth: true
                        onClicked: root.controller.GetAccessCodeHandled()
                    }
                    FadePanel {
                        widget: root.ui.get("pnlCode")
                        Layout.fillWidth: true
                        implicitHeight: visible ? newCode.implicitHeight : 0
                        // The QR beside the code and its share buttons: all of it in sight
                        // under the form, without scrolling, on a phone's first screen.
                        RowLayout {
                            id: newCode
                            anchors.left: parent.left
                            anchors.right: parent.right
                            spacing: Theme.spacing
                            WidgetImage {
                                widget: root.ui.get("imgQR")
                                Layout.preferredWidth: 150
                                Layout.preferredHeight: 150
                                fillMode: Image.PreserveAspectFit
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingMedium
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: root.ui.get("txtCode").text
                                    textFormat: Text.PlainText
                                    font.pixelSize: Theme.fontDisplay
                                    font.bold: true
                                    font.letterSpacing: 3
                                    color: Theme.text
                                }
                                ActionButton { objectName: "btnShare"; text: "Compartir"; Layout.fillWidth: true; onClicked: root.controller.ShareCodeHandled() }
                                ActionButton { objectName: "btnWhatsapp"; text: "WhatsApp"; Layout.fillWidth: true; onClicked: root.controller.ShareCodeWhatsappHandled() }
                            }
                        }
                    }
                }
            }

            FadePanel {
                widget: root.ui.get("pnlDelivery")
                Layout.fillWidth: true
                implicitHeight: visible ? delivery.implicitHeight : 0
                ColumnLayout {
                    id: delivery
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: Theme.spacing
                    anchors.rightMargin: Theme.spacing
                    Label { text: "¿Qué entrega esperas?"; color: Theme.text }
                    Repeater {
                        model: root.deliveries
                        ChoiceButton {
                            required property var modelData
                            text: modelData.caption
                            autoExclusive: false
                            checked: root.ui.get(modelData.name).checked
                            onToggled: {
                                root.pick(root.deliveries, modelData.name)
                                checked = Qt.binding(() => root.ui.get(modelData.name).checked)
                                root.controller.SelectAdvice()
                            }
                        }
                    }
                    ActionButton {
                        text: "Enviar aviso"
                        Layout.fillWidth: true
                        onClicked: root.controller.SaveAdviceDeliveryHandled()
                    }
                }
            }

            Item { implicitHeight: 12 }
        }
    }
}
