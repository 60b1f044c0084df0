import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The top bar of every screen: the way back, the title, and at its right at most two actions
// (BarButton, RefreshButton), drawn in the bar's colours. The title gives up a little size
// before letters; a title still too long is cut with an ellipsis and never pushes the actions
// off: a tap on it shows it whole over as many lines as it takes, and a reader hears it whole.
Rectangle {
    id: bar
    property string title
    // What a reader hears the way back called.
    property string backName: "Volver"
    property bool backShown: true
    // The title's object name, for the checks that look for it.
    property alias titleName: label.objectName
    default property alias actions: extra.data
    property bool titleWhole: false
    readonly property int maxActions: 2
    signal back()

    Layout.fillWidth: true
    implicitHeight: Math.max(56, label.implicitHeight + 2 * Theme.spacingMedium)
    color: Theme.primary
    Material.foreground: Theme.textOnPrimary
    onTitleChanged: titleWhole = false

    function visibleActions() {
        let shown = 0
        for (let i = 0; i < extra.children.length; ++i) {
            if (extra.children[i].visible)
                ++shown
        }
        return shown
    }

    function checkActions() {
        if (visibleActions() > maxActions)
            console.warn("HeaderBar", title, "shows", visibleActions(), "actions; at most", maxActions)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.backShown ? Theme.spacingTight : Theme.spacingLarge
        anchors.rightMargin: Theme.spacingTight
        spacing: Theme.spacingTight
        BarButton {
            visible: bar.backShown
            text: "‹"
            font.pixelSize: Theme.fontDisplay
            accessibleName: bar.backName
            onClicked: bar.back()
        }
        PlainLabel {
            id: label
            // Whatever the title's length, the actions keep their width: the title takes what is left.
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            text: bar.title
            color: Theme.textOnPrimary
            font.pixelSize: Theme.fontSubtitle
            font.bold: true
            fontSizeMode: bar.titleWhole ? Text.FixedSize : Text.HorizontalFit
            minimumPixelSize: Theme.fontCaption
            elide: bar.titleWhole ? Text.ElideNone : Text.ElideRight
            wrapMode: bar.titleWhole ? Text.Wrap : Text.NoWrap
            maximumLineCount: bar.titleWhole ? 2147483647 : 1
            Accessible.name: bar.title
            // A cut title is shown whole by a tap on it.
            readonly property bool showsWholeOnTap: true
            TapHandler {
                enabled: label.truncated || bar.titleWhole
                onTapped: bar.titleWhole = !bar.titleWhole
            }
        }
        RowLayout {
            id: extra
            spacing: 0
            // Counted once the bindings of a change have all run: a section's change hides one
            // action and shows another one by one.
            onVisibleChildrenChanged: Qt.callLater(bar.checkActions)
        }
    }
}
