import QtQuick
import QtQuick.Layouts
import Velmora

// A date typed as day, month and year in three inputs.
RowLayout {
    id: root
    property var ui
    property string day
    property string month
    property string year
    spacing: Theme.spacingTight
    BoundField { widget: root.ui.get(root.day); placeholderText: "Día"; inputMethodHints: Qt.ImhDigitsOnly; Layout.preferredWidth: 44 }
    BoundField { widget: root.ui.get(root.month); placeholderText: "Mes"; inputMethodHints: Qt.ImhDigitsOnly; Layout.preferredWidth: 44 }
    BoundField { widget: root.ui.get(root.year); placeholderText: "Año"; inputMethodHints: Qt.ImhDigitsOnly; Layout.preferredWidth: 64 }
}
