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

        HeaderBar {
            title: page.ui.get("lblTitle").text
            backName: "Regresar"
            onBack: page.controller.Return()
            RefreshButton {
                visible: page.controller.currentSection === "Reservations"
                onClicked: page.controller.RefreshScene()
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
