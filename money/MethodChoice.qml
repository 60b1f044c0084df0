import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A payment-method list bound to its widget: the shown option's text is what is sent.
ChoiceList {
    id: root
    property QtObject methods
    Layout.fillWidth: true
    label: "Método de pago"
    model: root.methods ? root.methods.options : []
    currentIndex: root.methods ? root.methods.index : -1
    onActivated: function(index) {
        root.methods.index = index
        root.methods.text = textAt(index)
    }
}
