pragma Singleton
import QtQuick

// Every colour, size and spacing the views draw with. Views name a role, never a value.
QtObject {
    readonly property color primary: "#1f5f8b"
    readonly property color primaryDark: "#17476a"
    readonly property color primarySurface: "#dcebf7"
    readonly property color textOnPrimary: "#ffffff"
    readonly property color mutedOnPrimary: "#cfe0ee"
    readonly property color accent: "#f2a541"
    readonly property color background: "#f4f6f8"
    readonly property color surface: "#ffffff"
    readonly property color inverseSurface: "#3d4852"
    readonly property color emergencySurface: "#141414"
    readonly property color mediaBackground: "#000000"
    readonly property color text: "#1d2731"
    readonly property color muted: "#6b7785"
    readonly property color inactive: "#b0bec5"
    readonly property color divider: "#dde3e9"
    readonly property color success: "#2e7d32"
    readonly property color successLight: "#66bb6a"
    readonly property color successSurface: "#e3f1e5"
    readonly property color warning: "#a84300"
    readonly property color warningLight: "#ffcc80"
    readonly property color warningSurface: "#fff8e1"
    readonly property color danger: "#c62828"
    readonly property color dangerDark: "#7f0000"
    readonly property color dangerSurface: "#fdecea"
    readonly property color scrimLight: "#66000000"
    readonly property color scrim: "#99000000"
    readonly property color scrimStrong: "#ee000000"
    readonly property color backdrop: "#101417"

    readonly property int fontCaption: 11
    readonly property int fontSmall: 12
    readonly property int fontBody: 15
    readonly property int fontSubtitle: 16
    readonly property int fontTitle: 18
    readonly property int fontHeadline: 20
    readonly property int fontDisplay: 24
    readonly property int fontHero: 30
    readonly property int fontCode: 40
    readonly property int fontGiant: 72

    readonly property int spacingHair: 2
    readonly property int spacingTight: 4
    readonly property int spacingSmall: 6
    readonly property int spacingMedium: 8
    readonly property int spacing: 12
    readonly property int spacingLarge: 16
    readonly property int spacingXLarge: 24

    readonly property int radiusSmall: 4
    readonly property int radiusMedium: 8
    readonly property int radius: 12

    readonly property int fadeMs: 220
}
