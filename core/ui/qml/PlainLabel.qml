import QtQuick
import QtQuick.Controls

// A label for a text that comes from the server or from a user: drawn as typed, never as
// markup, so a name holding "<b>", an <img> tag or an entity shows those characters and
// neither restyles the screen nor loads a picture from elsewhere.
Label {
    textFormat: Text.PlainText
}
