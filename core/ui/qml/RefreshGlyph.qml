import QtQuick
import Velmora

// The refresh sign, drawn: a circling arrow, the same wherever the app offers a reload (the
// fonts of a phone need not have its symbol, and each drew it at its own size).
Canvas {
    id: glyph
    property color color: Theme.textOnPrimary
    implicitWidth: Theme.fontDisplay
    implicitHeight: Theme.fontDisplay
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    Accessible.ignored: true
    onPaint: {
        const c = getContext("2d")
        c.reset()
        const r = Math.min(width, height) * 0.36
        const cx = width / 2, cy = height / 2
        const start = -Math.PI * 0.25, end = Math.PI * 1.4
        c.strokeStyle = glyph.color
        c.fillStyle = glyph.color
        c.lineWidth = Math.max(2, r * 0.28)
        c.beginPath()
        c.arc(cx, cy, r, start, end, false)
        c.stroke()
        // The head, at the arc's end, pointing the way the arc turns.
        const px = cx + r * Math.cos(end), py = cy + r * Math.sin(end)
        const tx = -Math.sin(end), ty = Math.cos(end)
        const nx = Math.cos(end), ny = Math.sin(end)
        const head = r * 0.75
        c.beginPath()
        c.moveTo(px + tx * head, py + ty * head)
        c.lineTo(px + nx * head * 0.7, py + ny * head * 0.7)
        c.lineTo(px - nx * head * 0.7, py - ny * head * 0.7)
        c.closePath()
        c.fill()
    }
}
