#include "note_window/widgets/chrome/ResizeEdges.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QWindow>

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool main = (edges & Qt::LeftEdge && edges & Qt::TopEdge)
            || (edges & Qt::RightEdge && edges & Qt::BottomEdge);
        return main ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

// Every band in one widget masked to the bands, rather than a widget each:
// a note has many windows' worth of these. Hands a press to the window
// manager, or resizes by hand where no window manager takes it.
class EdgeArea final : public QWidget {
public:
    EdgeArea(ResizeEdges& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
    }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        followPointer(event->position().toPoint());
        QWidget::enterEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const Qt::Edges edges = m_owner.edgesAt(mapToParent(event->position().toPoint()));
        if (event->button() != Qt::LeftButton || !edges) {
            event->ignore();
            return;
        }
        event->accept();
        Q_EMIT m_owner.userResizeStarted();
        QWindow* handle = window()->windowHandle();
        if (handle && handle->startSystemResize(edges)) return;
        m_byHand = edges;
        m_pressGlobal = event->globalPosition().toPoint();
        m_startGeometry = window()->geometry();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_byHand) {
            followPointer(event->position().toPoint());
            return;
        }
        const QPoint d = event->globalPosition().toPoint() - m_pressGlobal;
        QRect g = m_startGeometry;
        if (m_byHand & Qt::LeftEdge) g.setLeft(g.left() + d.x());
        if (m_byHand & Qt::RightEdge) g.setRight(g.right() + d.x());
        if (m_byHand & Qt::TopEdge) g.setTop(g.top() + d.y());
        if (m_byHand & Qt::BottomEdge) g.setBottom(g.bottom() + d.y());
        const QSize size
            = g.size().expandedTo(window()->minimumSize()).boundedTo(window()->maximumSize());
        if (m_byHand & Qt::LeftEdge) g.setLeft(g.right() - size.width() + 1);
        if (m_byHand & Qt::TopEdge) g.setTop(g.bottom() - size.height() + 1);
        g.setSize(size);
        window()->setGeometry(g);
    }

    void mouseReleaseEvent(QMouseEvent*) override { m_byHand = {}; }

private:
    // The cursor of the band under the pointer, as each band had its own.
    void followPointer(QPoint position)
    {
        const Qt::Edges edges = m_owner.edgesAt(mapToParent(position));
        if (edges) setCursor(cursorFor(edges));
    }

    // Owned by the same window, which takes the area first as it goes.
    ResizeEdges& m_owner;
    // The edges being resized by hand; none otherwise.
    Qt::Edges m_byHand;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
};

} // namespace

ResizeEdges::ResizeEdges(QWidget* window)
    : QObject(window), m_window(window), m_area(new EdgeArea(*this, window))
{
    place();
}

Qt::Edges ResizeEdges::edgesAt(QPoint point) const
{
    for (const auto& [rect, edges] : m_bands)
        if (rect.contains(point)) return edges;
    return {};
}

void ResizeEdges::place()
{
    const int w = m_window->width();
    const int h = m_window->height();
    const QRect bands[] = {
        QRect(0, kCorner, kBand, h - 2 * kCorner),
        QRect(w - kBand, kCorner, kBand, h - kCorner - kCurlClearance),
        QRect(kCorner, 0, w - 2 * kCorner, kBand),
        QRect(kCorner, h - kBand, w - kCorner - kCurlClearance, kBand),
        QRect(0, 0, kCorner, kBand),
        QRect(w - kCorner, 0, kCorner, kBand),
        QRect(0, h - kBand, kCorner, kBand),
    };
    const Qt::Edges edges[] = { Qt::LeftEdge, Qt::RightEdge, Qt::TopEdge, Qt::BottomEdge,
        Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge, Qt::BottomEdge | Qt::LeftEdge };
    m_bands.clear();
    QRegion shape;
    for (std::size_t i = 0; i < std::size(bands); ++i) {
        if (!bands[i].isValid()) continue;
        m_bands.append({ bands[i], edges[i] });
        shape += bands[i];
    }
    m_area->setGeometry(m_window->rect());
    // An empty mask would take the pointer everywhere.
    m_area->setVisible(!shape.isEmpty());
    if (shape.isEmpty()) return;
    m_area->setMask(shape);
    m_area->raise();
}
