import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The expense form: kind, name, amount, description, date, payment method and receipt.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    Flickable {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        contentHeight: card.implicitHeight
        clip: true
        Card {
            id: card
            width: parent.width
            title: root.controller.currentSection === "EditPurchase" ? "Editar egreso" : "Nuevo egreso"
            ChoiceList {
                Layout.fillWidth: true
                label: "Concepto de egreso"
                model: root.ui.get("dplConcept").options
                currentIndex: root.ui.get("dplConcept").index
                displayText: root.ui.get("dplConcept").text
                onActivated: function(index) {
                    root.ui.get("dplConcept").index = index
                    root.ui.get("dplConcept").text = textAt(index)
                }
            }
            BoundField { widget: root.ui.get("txtName"); placeholderText: "Nombre" }
            BoundField { widget: root.ui.get("txtAmount"); placeholderText: "Monto"; inputMethodHints: Qt.ImhFormattedNumbersOnly }
            BoundField { widget: root.ui.get("txtDescription"); placeholderText: "Descripción" }
            BoundField { widget: root.ui.get("txtDatePurchase"); placeholderText: "Fecha (dd/mm/aaaa)" }
            ReceiptPicker {
                Layout.fillWidth: true
                methods: root.ui.get("dplPaymentMethod")
                picture: root.ui.get("imgPurchase")
                stored: root.ui.get("imgPurchaseStored")
                onFromGallery: root.controller.purchasePhoto.FromGallery()
                onFromCamera: root.controller.purchasePhoto.FromCamera()
            }
            RowLayout {
                Layout.fillWidth: true
                ActionButton {
                    Layout.fillWidth: true
                    visible: root.ui.get("btnDeletePurchase").shown
                    text: "Eliminar"
                    onClicked: root.controller.DeletePurchaseHandled()
                }
                ActionButton {
                    Layout.fillWidth: true
                    text: "Guardar"
                    highlighted: true
                    onClicked: root.controller.SavePurchaseHandled()
                }
            }
        }
    }
}
