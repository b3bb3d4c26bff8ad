/*
 * Paints a one-unit, semi-transparent white outline around its rectangle through CachedPainting
 * and lets mouse events pass to the widgets beneath it.
 */
#include "note_window/widgets/chrome/NoteRim.h"

#include "common/widgets/CachedPainting.h"
#include "note_window/NoteViewLayout.h"

#include <QLinearGradient>
#include <QPainter>

NoteRim::NoteRim(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NoteRim::paintEvent(QPaintEvent* event)
{
    CachedPainting::paint(
        *this, *event, QStringLiteral("rim"), [this](QPainter& painter) { draw(painter); });
}

void NoteRim::draw(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a unit in, so the 1-wide pen centred on this path covers exactly the outermost row; on
    // the bare rectangle half the stroke would be clipped.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient rim(r.topLeft(), r.bottomRight());
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.9F));
    rim.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.35F));
    rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.15F));
    painter.setPen(QPen(rim, 1));
    painter.setBrush(Qt::NoBrush);
    // Reduced by the same half unit, which keeps the arcs concentric with the note's corners.
    const double radius = NoteViewLayout::kCornerRadius - 0.5;
    painter.drawRoundedRect(r, radius, radius);
}
