import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The advert form: its texts and contacts, the pictures published and picked, and saving.
FadePanel {
    id: root
    property var controller
    readonly property var f: controller.part("pnlForm")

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
            PlainLabel { text: "Fecha: " + root.f.get("lblDate").text; color: Theme.muted; font.pixelSize: Theme.fontSmall }
            BoundField { widget: root.f.get("txtTitle"); placeholderText: "Título" }
            TextArea {
                placeholderText: "Descripción"
                Accessible.name: placeholderText
                text: root.f.get("txtDescription").wholeText
                onTextChanged: if (text !== root.f.get("txtDescription").wholeText) root.f.get("txtDescription").wholeText = text
                wrapMode: TextEdit.Wrap
                Layout.fillWidth: true
                Layout.preferredHeight: 80
            }
            BoundField { widget: root.f.get("txtPrice"); placeholderText: "Precio" }
            BoundField { widget: root.f.get("txtEmail"); placeholderText: "Correo de contacto"; inputMethodHints: Qt.ImhEmailCharactersOnly }
            BoundField { widget: root.f.get("txtPhone"); placeholderText: "Teléfono de contacto"; inputMethodHints: Qt.ImhDialableCharactersOnly }
            PictureRow { model: root.controller.formImages; side: 90 }
            RowLayout {
                Layout.fillWidth: true
                ActionButton { text: "Galería"; Layout.fillWidth: true; onClicked: root.controller.advicePhoto.FromGallery() }
                ActionButton { text: "Cámara"; Layout.fillWidth: true; enabled: root.controller.advicePhoto.hasCamera; onClicked: root.controller.advicePhoto.FromCamera() }
            }
            ActionButton { text: "Guardar publicación"; highlighted: true; Layout.fillWidth: true; onClicked: root.controller.SaveAdviceHandled() }
        }
    }
}
