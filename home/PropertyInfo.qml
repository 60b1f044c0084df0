import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The selected property's data, from the widgets of the property information panel.
ColumnLayout {
    id: root
    property var info
    spacing: Theme.spacingTight
    RowLayout {
        spacing: Theme.spacing
        WidgetImage { widget: root.info.get("ImageProperty"); Layout.preferredWidth: 72; Layout.preferredHeight: 72; radius: Theme.radiusMedium }
        ColumnLayout {
            PlainLabel { text: root.info.get("lblName").text; font.pixelSize: Theme.fontSubtitle; font.bold: true; color: Theme.text }
            PlainLabel { text: root.info.get("lblStreet").text + " " + root.info.get("lblNum").text; color: Theme.text }
            PlainLabel { text: "C.P. " + root.info.get("lblZip").text; color: Theme.muted }
        }
    }
    PlainLabel { text: root.info.get("lblCity").text + ", " + root.info.get("lblProvince").text + ", " + root.info.get("lblCountry").text; color: Theme.muted }
    RowLayout {
        spacing: Theme.spacingMedium
        WidgetImage { widget: root.info.get("ImageAssociation"); Layout.preferredWidth: 28; Layout.preferredHeight: 28; radius: 14 }
        PlainLabel { text: root.info.get("lblNameAssociation").text; color: Theme.text }
    }
    RowLayout {
        spacing: Theme.spacingMedium
        WidgetImage { widget: root.info.get("ImageUser"); Layout.preferredWidth: 28; Layout.preferredHeight: 28; radius: 14 }
        PlainLabel { text: root.info.get("lblNameNeighbor").text; color: Theme.text }
    }
}
