import QtQuick
import Velmora

// A panel that fades in and out with its widget's `shown`.
Item {
    id: root
    property QtObject widget
    opacity: widget && widget.shown ? 1 : 0
    visible: opacity > 0
    enabled: widget ? widget.shown : true
    Behavior on opacity { NumberAnimation { duration: Theme.fadeMs } }
}
