import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The new-notice form: title, text, date and an optional picture.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * Theme.spacing
        clip: true
        ColumnLayout {
            id: column
            x: Theme.spacing
            y: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            spacing: Theme.spacingMedium
            Label { text: "Nuevo aviso"; font.bold: true; font.pixelSize: Theme.fontSubtitle }
            BoundField { widget: root.ui.get("txtTitleAdvice"); placeholderText: "Título" }
            TextArea {
                id: description
                placeholderText: "Descripción"
                Accessible.name: placeholderText
                text: root.ui.get("txtDescriptionAdvice").wholeText
                onTextChanged: if (text !== root.ui.get("txtDescriptionAdvice").wholeText) root.ui.get("txtDescriptionAdvice").wholeText = text
                wrapMode: TextEdit.Wrap
                Layout.fillWidth: true
                Layout.preferredHeight: 96
            }
            Label { text: "Fecha del aviso"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
            DatetimeInputStandardView { input: root.controller.dateAdvice; Layout.fillWidth: true }
            RowLayout {
                spacing: Theme.spacingMedium
                PhotoSlot {
                    widget: root.ui.get("imgAdvice")
                    caption: "Cámara"
                    canTake: root.controller.advicePhoto.hasCamera
                    onTake: root.controller.advicePhoto.FromCamera()
                }
                ActionButton { text: "Galería"; flat: true; onClicked: root.controller.advicePhoto.FromGallery() }
            }
            ActionButton { text: "Publicar aviso"; highlighted: true; Layout.fillWidth: true; onClicked: root.controller.SaveAdviceHandled() }
        }
    }
}
