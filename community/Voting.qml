import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The voting screen: the open polls and the results on two tabs, with the new-poll form, the
// vote and delete confirmations and the option's picture as overlays.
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
                onClicked: page.controller.RefreshScene()
            }
            BarButton {
                visible: page.ui.get("btnNewVoting").shown
                text: "Nueva"
                Accessible.name: "Nueva votación"
                onClicked: page.controller.ViewNewVoting()
            }
        }

        FadePanel {
            widget: page.ui.get("pnlMain")
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                TabBar {
                    id: tabs
                    Layout.fillWidth: true
                    currentIndex: Math.max(0, page.ui.get("tabsMain").index)
                    onCurrentIndexChanged: page.ui.get("tabsMain").index = currentIndex
                    TabChoice { text: "Votaciones" }
                    TabChoice { text: "Resultados" }
                }
                StackLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    currentIndex: tabs.currentIndex
                    ListView {
                        id: votesList
                        clip: true
                        spacing: Theme.spacingMedium
                        interactive: page.ui.get("scrollVotes").enabled
                        topMargin: Theme.spacingMedium; bottomMargin: Theme.spacingMedium; leftMargin: Theme.spacingMedium; rightMargin: Theme.spacingMedium
                        model: page.controller.votes
                        delegate: VotingCard {
                            required property int index
                            width: votesList.width - 16
                            controller: page.controller
                            row: index
                        }
                        PullToReload {
                            list: votesList
                            busy: page.controller.loader.shown
                            onReload: page.controller.RefreshScene()
                        }
                    }
                    ListView {
                        id: resultsList
                        clip: true
                        spacing: Theme.spacingMedium
                        interactive: page.ui.get("ScrollResults").enabled
                        topMargin: Theme.spacingMedium; bottomMargin: Theme.spacingMedium; leftMargin: Theme.spacingMedium; rightMargin: Theme.spacingMedium
                        model: page.controller.results
                        delegate: VotingResultCard { width: resultsList.width - 16 }
                        PullToReload {
                            list: resultsList
                            busy: page.controller.loader.shown
                            onReload: page.controller.RefreshScene()
                        }
                    }
                }
            }
        }
    }

    VotingNewPanel {
        anchors.fill: parent
        widget: page.ui.get("pnlNewVoting")
        controller: page.controller
    }

    VotingConfirmPanel {
        anchors.fill: parent
        widget: page.ui.get("pnlConfirmVote")
        question: "¿Confirmas tu voto?"
        title: page.controller.part("pnlConfirmVote").get("Title").text
        detail: page.controller.part("pnlConfirmVote").get("Option").text
        confirmText: "Votar"
        onConfirmed: page.controller.DoVote()
        onCancelled: page.controller.CancelVote()
    }

    VotingConfirmPanel {
        anchors.fill: parent
        widget: page.ui.get("pnlDeleteVote")
        question: "¿Eliminar esta votación?"
        title: page.controller.part("pnlDeleteVote").get("Title").text
        confirmText: "Eliminar"
        onConfirmed: page.controller.ConfirmDeleteVote()
        onCancelled: page.controller.Return()
    }

    ImageViewer {
        anchors.fill: parent
        widget: page.ui.get("pnlViewImage")
        viewer: page.controller.viewer
        BarButton {
            anchors.top: parent.top
            anchors.right: parent.right
            text: "✕"
            Accessible.name: "Cerrar imagen"
            Material.foreground: Theme.textOnPrimary
            onClicked: page.controller.Return()
        }
    }
}
