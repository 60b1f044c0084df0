import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The association's documents: the folder grid with the new-folder form, and a folder's
// documents.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            title: page.ui.get("lblTitle").text
            onBack: page.controller.Return()
            RefreshButton {
                visible: page.controller.currentSection === "Folders"
                onClicked: page.controller.RefreshScene()
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            FadePanel {
                anchors.fill: parent
                widget: page.ui.get("pnlFolders")
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    GridView {
                        id: grid
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.margins: Theme.spacingMedium
                        clip: true
                        cellWidth: width / 3
                        cellHeight: 110
                        model: page.controller.folders
                        delegate: EntryButton {
                            id: folder
                            required property int index
                            required property var item
                            width: grid.cellWidth
                            height: grid.cellHeight
                            accessibleName: item.get("Name").text
                            onClicked: page.controller.ViewFolderAt(folder.index)
                            contentItem: ColumnLayout {
                                spacing: Theme.spacingTight
                                Rectangle {
                                    Layout.alignment: Qt.AlignHCenter
                                    width: 56; height: 44; radius: Theme.radiusMedium
                                    color: Theme.accent
                                    Rectangle { x: 0; y: -6; width: 24; height: 10; radius: 3; color: Theme.accent }
                                }
                                WidgetText {
                                    widget: folder.item.get("Name")
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.pixelSize: Theme.fontCaption
                                    verticalAlignment: Text.AlignTop
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                }
                            }
                        }
                        EmptyState { list: grid; loader: page.controller.loader; text: "No hay carpetas" }
                        PullToReload {
                            list: grid
                            busy: page.controller.loader.shown
                            onReload: page.controller.RefreshScene()
                        }
                    }
                    FadePanel {
                        widget: page.ui.get("pnlNewFolder")
                        Layout.fillWidth: true
                        Layout.preferredHeight: page.ui.get("pnlNewFolder").shown ? 56 : 0
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: Theme.spacingMedium
                            anchors.rightMargin: Theme.spacingMedium
                            BoundField { widget: page.ui.get("txtNameFolder"); placeholderText: "Nombre de la carpeta" }
                            ActionButton { text: "Cancelar"; flat: true; onClicked: page.controller.CancelNewFolder() }
                            ActionButton { text: "Crear"; highlighted: true; onClicked: page.controller.CreateFolderHandled() }
                        }
                    }
                    ActionButton {
                        visible: page.ui.get("btnNewFolder").shown && !page.ui.get("pnlNewFolder").shown
                        text: "Nueva carpeta"
                        Layout.fillWidth: true
                        Layout.margins: Theme.spacingMedium
                        onClicked: page.controller.ViewNewFolder()
                    }
                }
            }
            FadePanel {
                anchors.fill: parent
                widget: page.ui.get("pnlDocuments")
                Rectangle { anchors.fill: parent; color: Theme.background }
                ListView {
                    id: documents
                    anchors.fill: parent
                    anchors.margins: Theme.spacingMedium
                    clip: true
                    model: page.controller.documents
                    delegate: EntryButton {
                        id: document
                        required property int index
                        required property var item
                        width: documents.width
                        text: "📄  " + item.get("Name").text
                        accessibleName: item.get("Name").text
                        onClicked: page.controller.DownloadDocumentAt(document.index)
                    }
                    EmptyState { list: documents; loader: page.controller.loader; text: "Esta carpeta no tiene documentos" }
                }
            }
        }
    }
}
