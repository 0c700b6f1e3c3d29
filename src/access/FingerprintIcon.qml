import QtQuick

// A small fingerprint drawn as nested arcs (no icon font is shipped).
Canvas {
    id: icon
    property color color: "#455A64"
    implicitWidth: 24
    implicitHeight: 24
    onColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = icon.color
        ctx.lineWidth = Math.max(1.5, width / 14)
        ctx.lineCap = "round"
        const cx = width / 2
        const cy = height * 0.55
        const unit = Math.min(width, height) / 10
        for (let i = 1; i <= 4; ++i) {
            ctx.beginPath()
            ctx.arc(cx, cy, unit * i, Math.PI * (1.05 - 0.03 * i), Math.PI * (1.95 + 0.03 * i))
            ctx.stroke()
        }
        ctx.beginPath()
        ctx.moveTo(cx, cy)
        ctx.lineTo(cx, cy + unit * 3)
        ctx.stroke()
    }
}
