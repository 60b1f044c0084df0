pragma Singleton
import QtQuick

// Every colour, size and spacing the views draw with. Views name a role, never a value. Each
// colour role has a light and a dark value; `dark` follows the run's theme mode (the context
// property "themeMode": the person's choice, else the system's preference).
QtObject {
    id: theme
    readonly property bool dark: typeof themeMode !== "undefined" && themeMode !== null && themeMode.dark

    readonly property QtObject light: QtObject {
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
        readonly property color muted: "#616d7a"
        readonly property color inactive: "#b0bec5"
        readonly property color divider: "#dde3e9"
        readonly property color success: "#2e7d32"
        readonly property color successLight: "#66bb6a"
        readonly property color successSurface: "#e3f1e5"
        readonly property color warning: "#a84300"
        readonly property color warningLight: "#ffcc80"
        readonly property color warningSurface: "#ffecb3"
        readonly property color danger: "#c62828"
        readonly property color dangerDark: "#7f0000"
        readonly property color dangerSurface: "#fdecea"
        readonly property color scrimLight: "#66000000"
        readonly property color scrim: "#99000000"
        readonly property color scrimStrong: "#ee000000"
        readonly property color textOnScrim: "#ffffff"
        readonly property color backdrop: "#101417"
    }
    readonly property QtObject night: QtObject {
        readonly property color primary: "#86bde6"
        readonly property color primaryDark: "#5e9fd0"
        readonly property color primarySurface: "#1c3447"
        readonly property color textOnPrimary: "#0a1b28"
        readonly property color mutedOnPrimary: "#1d3c55"
        readonly property color accent: "#f2b866"
        readonly property color background: "#121518"
        readonly property color surface: "#1d2227"
        readonly property color inverseSurface: "#d5dce2"
        readonly property color emergencySurface: "#0c0c0c"
        readonly property color mediaBackground: "#000000"
        readonly property color text: "#e4e9ee"
        readonly property color muted: "#9ca8b4"
        readonly property color inactive: "#5c6873"
        readonly property color divider: "#343c45"
        readonly property color success: "#81c995"
        readonly property color successLight: "#4f9a5c"
        readonly property color successSurface: "#1a3321"
        readonly property color warning: "#f5b161"
        readonly property color warningLight: "#ffcc80"
        readonly property color warningSurface: "#4a3812"
        readonly property color danger: "#f49b95"
        readonly property color dangerDark: "#ffd3cf"
        readonly property color dangerSurface: "#3f1f1f"
        readonly property color scrimLight: "#66000000"
        readonly property color scrim: "#99000000"
        readonly property color scrimStrong: "#ee000000"
        readonly property color textOnScrim: "#eef1f4"
        readonly property color backdrop: "#101417"
    }
    readonly property QtObject palette: dark ? night : light

    readonly property color primary: palette.primary
    readonly property color primaryDark: palette.primaryDark
    readonly property color primarySurface: palette.primarySurface
    readonly property color textOnPrimary: palette.textOnPrimary
    readonly property color mutedOnPrimary: palette.mutedOnPrimary
    readonly property color accent: palette.accent
    readonly property color background: palette.background
    readonly property color surface: palette.surface
    readonly property color inverseSurface: palette.inverseSurface
    readonly property color emergencySurface: palette.emergencySurface
    readonly property color mediaBackground: palette.mediaBackground
    readonly property color text: palette.text
    readonly property color muted: palette.muted
    readonly property color inactive: palette.inactive
    readonly property color divider: palette.divider
    readonly property color success: palette.success
    readonly property color successLight: palette.successLight
    readonly property color successSurface: palette.successSurface
    readonly property color warning: palette.warning
    readonly property color warningLight: palette.warningLight
    readonly property color warningSurface: palette.warningSurface
    readonly property color danger: palette.danger
    readonly property color dangerDark: palette.dangerDark
    readonly property color dangerSurface: palette.dangerSurface
    readonly property color scrimLight: palette.scrimLight
    readonly property color scrim: palette.scrim
    readonly property color scrimStrong: palette.scrimStrong
    // Text over the surfaces that stay dark in both modes: scrims, pictures, the emergency screen.
    readonly property color textOnScrim: palette.textOnScrim
    // Behind a picture being cut: dark in both modes.
    readonly property color backdrop: palette.backdrop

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

    // A colour a controller handed over: a role's light value gives that role in the mode in
    // force; any other colour (a picture's, one a person chose) is drawn as it is.
    readonly property var toneRoles: ["primary", "surface", "text", "muted", "divider", "success", "successSurface",
        "warning", "warningSurface", "danger", "dangerSurface"]
    // `otherwise`, when given, stands for a colour the controller did not set.
    function tone(colour, otherwise) {
        if (!colour || colour.a === 0)
            return otherwise === undefined ? colour : otherwise
        for (let i = 0; i < toneRoles.length; ++i) {
            if (Qt.colorEqual(colour, light[toneRoles[i]]))
                return palette[toneRoles[i]]
        }
        return colour
    }
    // A role seen through: its colour at the given opacity.
    function tint(colour, alpha) {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha)
    }
}
