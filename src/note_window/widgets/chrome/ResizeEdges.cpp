#include "note_window/widgets/chrome/ResizeEdges.h"

#include <QMouseEvent>
#include <QWindow>

namespace {

// One band: hands a press to the window manager, or resizes by hand where
// no window manager takes it.
class EdgeBand final : public QWidget {
public:
    EdgeBand(Qt::Edges edges, ResizeEdges& owner, QWidget* parent)
        : QWidget(parent), m_edges(edges), m_owner(owner)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setCursor(cursorFor(edges));
    }

    Qt::Edges edges() const { return m_edges; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        event->accept();
        Q_EMIT m_owner.userResizeStarted();
        QWindow* handle = window()->windowHandle();
        if (handle && handle->startSystemResize(m_edges)) return;
        m_byHand = true;
        m_pressGlobal = event->globalPosition().toPoint();
        m_startGeometry = window()->geometry();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_byHand) return;
        const QPoint d = event->globalPosition().toPoint() - m_pressGlobal;
        QRect g = m_startGeometry;
        if (m_edges & Qt::LeftEdge) g.setLeft(g.left() + d.x());
        if (m_edges & Qt::RightEdge) g.setRight(g.right() + d.x());
        if (m_edges & Qt::TopEdge) g.setTop(g.top() + d.y());
        if (m_edges & Qt::BottomEdge) g.setBottom(g.bottom() + d.y());
        const QSize size
            = g.size().expandedTo(window()->minimumSize()).boundedTo(window()->maximumSize());
        if (m_edges & Qt::LeftEdge) g.setLeft(g.right() - size.width() + 1);
        if (m_edges & Qt::TopEdge) g.setTop(g.bottom() - size.height() + 1);
        g.setSize(size);
        window()->setGeometry(g);
    }

    void mouseReleaseEvent(QMouseEvent*) override { m_byHand = false; }

private:
    static Qt::CursorShape cursorFor(Qt::Edges edges)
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

    Qt::Edges m_edges;
    // Owned by the same window, which takes the bands first as it goes.
    ResizeEdges& m_owner;
    bool m_byHand = false;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
};

} // namespace

ResizeEdges::ResizeEdges(QWidget* window) : QObject(window), m_window(window)
{
    for (const Qt::Edges edges :
        { Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge),
            Qt::Edges(Qt::BottomEdge), Qt::Edges(Qt::TopEdge | Qt::LeftEdge),
            Qt::Edges(Qt::TopEdge | Qt::RightEdge), Qt::Edges(Qt::BottomEdge | Qt::LeftEdge) }) {
        m_bands.append(new EdgeBand(edges, *this, window));
    }
    place();
}

void ResizeEdges::place()
{
    const int w = m_window->width();
    const int h = m_window->height();
    for (QWidget* widget : m_bands) {
        const Qt::Edges edges = static_cast<EdgeBand*>(widget)->edges();
        QRect r;
        if (edges == Qt::LeftEdge)
            r = QRect(0, kCorner, kBand, h - 2 * kCorner);
        else if (edges == Qt::RightEdge)
            r = QRect(w - kBand, kCorner, kBand, h - kCorner - kCurlClearance);
        else if (edges == Qt::TopEdge)
            r = QRect(kCorner, 0, w - 2 * kCorner, kBand);
        else if (edges == Qt::BottomEdge)
            r = QRect(kCorner, h - kBand, w - kCorner - kCurlClearance, kBand);
        else if (edges == (Qt::TopEdge | Qt::LeftEdge))
            r = QRect(0, 0, kCorner, kBand);
        else if (edges == (Qt::TopEdge | Qt::RightEdge))
            r = QRect(w - kCorner, 0, kCorner, kBand);
        else
            r = QRect(0, h - kBand, kCorner, kBand);
        widget->setGeometry(r.isValid() ? r : QRect());
        widget->raise();
        widget->show();
    }
}
