import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The comment box: the new and read entries in two tabs, the forms of a complaint or
// suggestion and of a guard's report, an entry with its conversation, and the message to a
// resident with the resident list.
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
                visible: page.controller.currentSection === "List"
                onClicked: page.controller.RefreshScene()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            CommentBoxList {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlList")
            }
            CommentBoxWrite {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlNewComment")
                title: "Queja o sugerencia"
                hint: "Cuéntanos tu queja o sugerencia para la administración."
                input: page.ui.get("txtComment")
                placeholder: "Escribe tu queja o sugerencia"
                sendText: "Enviar"
                onSend: page.controller.SaveCommentHandled()
            }
            CommentBoxWrite {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlReport")
                title: "Reporte de vigilancia"
                hint: "Describe el incidente; puedes agregar una foto."
                input: page.ui.get("txtReport")
                placeholder: "Escribe el reporte"
                sendText: "Enviar reporte"
                withPicture: true
                onSend: page.controller.SaveReportHandled()
            }
            CommentBoxReply {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlReplyComment")
            }
            CommentBoxNeighbor {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlMessageNeighbor")
            }
        }
    }
}
