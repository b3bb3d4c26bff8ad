/*
 * Fills one translucent black strip for each counted sheet, taking place and opacity from
 * PageEdgesGeometry and leaving the mouse to what lies beneath.
 */
#include "note_window/widgets/chrome/PageEdges.h"

#include "note_window/NoteViewLayout.h"

#include <QPainter>

PageEdges::PageEdges(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageEdges::setCount(int count)
{
    if (m_count == count) return;
    m_count = count;
    update();
}

void PageEdges::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A count of zero or less paints nothing.
    for (int i = 0; i < m_count; ++i) {
        painter.fillRect(PageEdgesGeometry::strip(i, width()),
            QColor::fromRgbF(0, 0, 0, static_cast<float>(PageEdgesGeometry::stripOpacity(i))));
    }
}
