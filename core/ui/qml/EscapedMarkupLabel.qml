import QtQuick
import QtQuick.Controls

// The one label that reads markup: the app's own (a colour, a link) around texts that were
// escaped for it first (QString::toHtmlEscaped, or an address already percent-encoded), so
// that what a user typed still shows as typed. Anything else is a PlainLabel.
Label {
    readonly property bool markupEscaped: true
    textFormat: Text.StyledText
}
