import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The community board: the category tabs, an advert's detail and the advert form.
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
            CommunityBoard { anchors.fill: parent; controller: page.controller; widget: page.ui.get("pnlList") }
            CommunityDetail { anchors.fill: parent; controller: page.controller; widget: page.ui.get("pnlDetail") }
            CommunityFormPanel { anchors.fill: parent; controller: page.controller; widget: page.ui.get("pnlForm") }
        }
    }
}
