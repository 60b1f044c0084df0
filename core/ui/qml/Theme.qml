pragma Singleton
import QtQuick

QtObject {
    readonly property color primary: "#1f5f8b"
    readonly property color primaryDark: "#17476a"
    readonly property color accent: "#f2a541"
    readonly property color background: "#f4f6f8"
    readonly property color surface: "#ffffff"
    readonly property color text: "#1d2731"
    readonly property color muted: "#6b7785"
    readonly property color divider: "#dde3e9"
    readonly property int radius: 12
    readonly property int spacing: 12
    readonly property int fadeMs: 220
    readonly property color scrim: "#a6000000"
    readonly property color backdrop: "#101417"
    readonly property color textOnPrimary: "#ffffff"
}
