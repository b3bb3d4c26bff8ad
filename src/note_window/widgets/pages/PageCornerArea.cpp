/*
 * Passes hover and drag in the corner triangle on to the shared PageCurlInteraction and emits
 * changed() afterwards, so that the owner can repaint. A drag runs from a left press to the left
 * release, and the interaction must outlive this widget.
 */
#include "note_window/widgets/pages/PageCornerArea.h"

#include "note_window/pages/PageCurlInteraction.h"
#include "note_window/pages/PeelShape.h"

#include <QMouseEvent>
#include <QRegion>

PageCornerArea::PageCornerArea(PageCurlInteraction& interaction, QWidget* parent)
    : QWidget(parent), m_interaction(interaction)
{
    const int side = int(PageCurlInteraction::kCornerSize);
    setFixedSize(side, side);
    setMouseTracking(true);
}

void PageCornerArea::resizeEvent(QResizeEvent*)
{
    // Only the triangle takes the pointer; the rest of the square lets
    // clicks through to the text under it.
    setMask(QRegion(CornerTriangle::path(QRectF(rect())).toFillPolygon().toPolygon()));
}

void PageCornerArea::enterEvent(QEnterEvent*)
{
    m_interaction.setHovering(true);
    Q_EMIT changed();
}

void PageCornerArea::leaveEvent(QEvent*)
{
    m_interaction.setHovering(false);
    Q_EMIT changed();
}

void PageCornerArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    // Global coordinates keep the distance right even if the widget moves during the drag.
    m_pressPosition = event->globalPosition();
}

void PageCornerArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) return;
    // The whole distance since the press, not the last step: from (500, 400) to (470, 380) gives
    // (-30, -20).
    m_interaction.dragChanged(event->globalPosition() - m_pressPosition);
    Q_EMIT changed();
}

void PageCornerArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) return;
    m_pressed = false;
    // Reports the release point first, so the drag ends on its final distance, even without a move
    // in between.
    m_interaction.dragChanged(event->globalPosition() - m_pressPosition);
    m_interaction.dragEnded(event->modifiers().testFlag(Qt::AltModifier));
    Q_EMIT changed();
}
