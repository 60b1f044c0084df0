import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A DatetimeInput on screen: day, month and year pickers on its background colour, and the
// picked day with its weekday under them. Opens the field when built; a moved picker makes
// the field read them again (once per turn).
Rectangle {
    id: root
    property QtObject input

    implicitHeight: row.implicitHeight + 2 * Theme.spacing / 2
    implicitWidth: row.implicitWidth + Theme.spacing
    radius: Theme.radius
    color: input ? Theme.tone(input.Background.color) : Theme.surface
    border.color: Theme.divider

    function read() { if (root.input) root.input.SetDatetime() }
    // The text a picker is typed into is exposed too once a reader turns accessibility on late.
    Binding { target: day.contentItem; property: "Accessible.name"; value: "Día" }
    Binding { target: year.contentItem; property: "Accessible.name"; value: "Año" }
    Component.onCompleted: if (input) input.Open()

    Connections { target: root.input ? root.input.dayPicker : null; function onChanged() { Qt.callLater(root.read) } }
    Connections { target: root.input ? root.input.monthPicker : null; function onChanged() { Qt.callLater(root.read) } }
    Connections { target: root.input ? root.input.yearPicker : null; function onChanged() { Qt.callLater(root.read) } }

    // On a phone-wide form the month gets a line of its own beside the day, so its name shows.
    GridLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Theme.spacing / 2
        columns: root.width > 0 && root.width < 400 ? 2 : 3
        columnSpacing: Theme.spacing / 2
        rowSpacing: Theme.spacing / 2

        SpinBox {
            id: day
            readonly property QtObject picker: root.input ? root.input.dayPicker : null
            Accessible.role: Accessible.SpinBox
            Accessible.name: "Día"
            Layout.preferredWidth: 110
            from: picker ? picker.minimum : 1
            to: picker ? picker.maximum : 31
            stepSize: picker ? picker.step : 1
            value: picker ? picker.value : 1
            editable: true
            textFromValue: function (v) { return v.toString() }
            valueFromText: function (t) { return parseInt(t, 10) }
            onValueModified: if (picker) picker.SelectValue(value)
        }
        ChoiceList {
            label: "Mes"
            readonly property QtObject picker: root.input ? root.input.monthPicker : null
            Layout.fillWidth: true
            model: picker ? picker.options : []
            currentIndex: picker ? picker.index : -1
            onActivated: function (index) { if (picker) picker.index = index }
        }
        SpinBox {
            id: year
            readonly property QtObject picker: root.input ? root.input.yearPicker : null
            Accessible.role: Accessible.SpinBox
            Accessible.name: "Año"
            Layout.preferredWidth: 130
            from: picker ? picker.minimum : 1900
            to: picker ? picker.maximum : 2100
            stepSize: picker ? picker.step : 1
            value: picker ? picker.value : 1900
            editable: true
            textFromValue: function (v) { return v.toString() }
            valueFromText: function (t) { return parseInt(t, 10) }
            onValueModified: if (picker) picker.SelectValue(value)
        }
        PlainLabel {
            Layout.columnSpan: row.columns
            Layout.fillWidth: true
            text: root.input ? root.input.dateTimeString : ""
            color: Theme.muted
        }
    }
}
