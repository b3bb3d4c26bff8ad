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
// a note has many windows' worth of these. Resizes by hand, or hands a
// press to the window system.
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
        // A window manager's resize starts only once it has our request,
        // when a quick hand may be done already: where we place our windows
        // ourselves, we size them from the pointer's own events too.
        QWindow* handle = window()->windowHandle();
        if (!m_owner.resizesByHand() && handle && handle->startSystemResize(edges)) return;
        m_byHand = edges;
        m_pressGlobal = event->globalPosition().toPoint();
        // Where the window is, from the event itself: Qt's idea of a
        // top-level window's place can lag behind the window manager's.
        const QPoint topLeft = m_pressGlobal - mapTo(window(), event->position().toPoint());
        m_startGeometry = QRect(topLeft, window()->size());
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_byHand) {
            followPointer(event->position().toPoint());
            return;
        }
        resizeTo(event->globalPosition().toPoint());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !m_byHand) return;
        // The server may report the release past the last motion.
        resizeTo(event->globalPosition().toPoint());
        m_byHand = {};
    }

private:
    void resizeTo(QPoint pointer)
    {
        const QPoint d = pointer - m_pressGlobal;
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

ResizeEdges::ResizeEdges(QWidget* window, bool byHand)
    : QObject(window), m_window(window), m_byHand(byHand), m_area(new EdgeArea(*this, window))
{
    place();
}

Qt::Edges ResizeEdges::edgesAt(QPoint point) const
{
    return NotePanelRules::resizeEdgesAt(m_bands, point);
}

void ResizeEdges::place()
{
    m_bands = NotePanelRules::resizeBands(m_window->size());
    QRegion shape;
    for (const NotePanelRules::ResizeBand& band : std::as_const(m_bands))
        shape += band.rect;
    m_area->setGeometry(m_window->rect());
    // An empty mask would take the pointer everywhere.
    m_area->setVisible(!shape.isEmpty());
    if (shape.isEmpty()) return;
    m_area->setMask(shape);
    m_area->raise();
}
