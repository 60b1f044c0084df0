import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A receipt under review in the image viewer, with the reason input and the two decisions.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        ImageViewer {
            Layout.fillWidth: true
            Layout.fillHeight: true
            viewer: root.controller.viewer
            widget: root.widget
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: form.implicitHeight + 16
            color: Theme.background
            ColumnLayout {
                id: form
                anchors.fill: parent
                anchors.margins: Theme.spacingMedium
                Label { text: root.ui.get("lblImageValidation").text; textFormat: Text.PlainText; color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
                BoundField { widget: root.ui.get("txtReasonValidation"); placeholderText: "Razón o comentario" }
                RowLayout {
                    Layout.fillWidth: true
                    ActionButton { Layout.fillWidth: true; text: "Rechazar"; onClicked: root.controller.RejectImagePaymentHandled() }
                    ActionButton { Layout.fillWidth: true; text: "Aprobar"; highlighted: true; onClicked: root.controller.ValidateImagePaymentHandled() }
                }
            }
        }
    }
}
