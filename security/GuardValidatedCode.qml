import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A code the server accepted: who invited the visitor and for what, the code's trail, a
// permanent code's person and photos, the guests of a party or works code, and the entry to
// record with its identifier and photos. The two buttons stay at the bottom, in reach.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var code: controller.part("pnlValidCode")

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            ColumnLayout {
                width: scroll.availableWidth
                spacing: Theme.spacingMedium

                Item { implicitHeight: 2 }

                Card {
                    Layout.leftMargin: Theme.spacing
                    Layout.rightMargin: Theme.spacing
                    Label {
                        Layout.fillWidth: true
                        text: root.code.get("VisitType").text
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        text: root.code.get("Code").text
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontDisplay
                        font.bold: true
                        font.letterSpacing: 4
                        color: Theme.text
                    }
                    Repeater {
                        model: [{ caption: "Invita", name: "UserName" }, { caption: "Visita", name: "Description" }]
                        RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            PlainLabel { text: modelData.caption; color: Theme.muted; Layout.preferredWidth: 56 }
                            Label {
                                Layout.fillWidth: true
                                text: root.code.get(modelData.name).text
                                textFormat: Text.PlainText
                                color: Theme.text
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }

                Card {
                    title: "Validaciones anteriores"
                    Layout.leftMargin: Theme.spacing
                    Layout.rightMargin: Theme.spacing
                    Label {
                        Layout.fillWidth: true
                        visible: !moreTracking.checked
                        text: root.code.get("Tracking").text
                        textFormat: Text.PlainText
                        color: Theme.text
                        wrapMode: Text.Wrap
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: moreTracking.checked
                        text: root.code.get("TrackingMoreInfo").text
                        textFormat: Text.PlainText
                        color: Theme.text
                        wrapMode: Text.Wrap
                    }
                    ActionButton {
                        id: moreTracking
                        visible: root.code.get("Tracking").text.endsWith("...")
                        checkable: true
                        flat: true
                        text: checked ? "Ver menos" : "Ver todas"
                    }
                }

                Card {
                    visible: root.code.get("PermanentInfo").alpha > 0
                    title: "Acceso permanente"
                    Layout.leftMargin: Theme.spacing
                    Layout.rightMargin: Theme.spacing
                    Label {
                        Layout.fillWidth: true
                        text: root.code.get("PermanentInfo").text
                        textFormat: Text.PlainText
                        color: Theme.text
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        spacing: Theme.spacingSmall
                        Repeater {
                            model: ["ImgPermanent", "ImgPermanent2", "ImgPermanent3"]
                            WidgetImage {
                                required property string modelData
                                visible: root.code.get(modelData).hasPicture
                                radius: Theme.radiusMedium
                                Layout.preferredWidth: 88
                                Layout.preferredHeight: 88
                                widget: root.code.get(modelData)
                            }
                        }
                    }
                }

                ActionButton {
                    visible: root.code.get("btnAuthorizedPerson").shown
                    text: "Elegir persona autorizada"
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.spacing
                    Layout.rightMargin: Theme.spacing
                    onClicked: root.controller.ViewAuthorizedPersonListValidation()
                }

                Card {
                    title: "Entrada"
                    Layout.leftMargin: Theme.spacing
                    Layout.rightMargin: Theme.spacing
                    BoundField {
                        widget: root.ui.get("txtPlates")
                        placeholderText: "Identificador (placas)"
                        font.capitalization: Font.AllUppercase
                    }
                    RowLayout {
                        spacing: Theme.spacingMedium
                        PhotoSlot {
                            visible: root.code.get("ImgId").shown
                            widget: root.ui.get("imgIdPhoto")
                            caption: "Identificación"
                            canTake: root.controller.idPhoto.hasCamera
                            onTake: root.controller.idPhoto.FromCamera()
                        }
                        PhotoSlot {
                            visible: root.code.get("Imglate").shown
                            widget: root.ui.get("imgPlatesPhoto")
                            caption: "Placas"
                            canTake: root.controller.platesPhoto.hasCamera
                            onTake: root.controller.platesPhoto.FromCamera()
                        }
                    }
                }

                Item { implicitHeight: 2 }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 16
            color: Theme.surface
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.margins: Theme.spacingMedium
                anchors.leftMargin: Theme.spacing
                anchors.rightMargin: Theme.spacing
                ActionButton { text: "Cerrar"; flat: true; onClicked: root.controller.CloseValidated() }
                ActionButton {
                    text: "Registrar entrada"
                    highlighted: true
                    Layout.fillWidth: true
                    onClicked: root.controller.SaveReportCodeHandled()
                }
            }
        }
    }
}
