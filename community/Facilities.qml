import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The facilities screen: the resident's bookings, the booking form and the cancellation.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 56
            color: Theme.primary
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingTight
                anchors.rightMargin: Theme.spacingTight
                BarButton {
                    text: "‹"
                    font.pixelSize: Theme.fontDisplay
                    Accessible.name: "Regresar"
                    Material.foreground: Theme.textOnPrimary
                    onClicked: page.controller.Return()
                }
                PlainLabel {
                    Layout.fillWidth: true
                    text: page.controller.currentSection === "NewReservation" ? "NUEVA RESERVACIÓN" : page.ui.get("lblTitle").text
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.fontSubtitle
                    font.bold: true
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    elide: Text.ElideRight
                }
                BarButton {
                    visible: page.controller.currentSection === "Reservations"
                    text: "⟳"
                    font.pixelSize: Theme.fontHeadline
                    Accessible.name: "Actualizar"
                    Material.foreground: Theme.textOnPrimary
                    onClicked: page.controller.RefreshScene()
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            FacilitiesBookings {
                anchors.fill: parent
                widget: page.ui.get("pnlReservations")
                controller: page.controller
            }
            FacilitiesForm {
                anchors.fill: parent
                widget: page.ui.get("pnlNewReservation")
                controller: page.controller
            }
        }
    }

    VotingConfirmPanel {
        anchors.fill: parent
        widget: page.ui.get("pnlDeleteReservation")
        question: "¿Cancelar esta reservación?"
        title: page.controller.part("pnlDeleteReservation").get("Title").text
        confirmText: "Cancelar reservación"
        onConfirmed: page.controller.ConfirmDeleteHandled()
        onCancelled: page.controller.Return()
    }
}
