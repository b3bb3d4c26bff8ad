#pragma once

#include <QWidget>

// Invisible bands along the edges of a frameless window that let the window
// manager resize it. The bottom-right corner is left to the page curl.
class ResizeEdges : public QObject {
    Q_OBJECT
public:
    static constexpr int kBand = 4;
    static constexpr int kCorner = 10;
    // Kept clear at the bottom right, where the page corner curls.
    static constexpr int kCurlClearance = 48;

    explicit ResizeEdges(QWidget* window);

    // Puts the bands along the window's current edges, above its content.
    void place();
    // The one widget over the window that takes the pointer in the bands only.
    QWidget* area() const { return m_area; }
    // The edges a press at `point` (window coordinates) resizes; none away
    // from the bands.
    Qt::Edges edgesAt(QPoint point) const;

Q_SIGNALS:
    // A press on a band began a resize by the user.
    void userResizeStarted();

private:
    QWidget* m_window;
    QWidget* m_area;
    QList<std::pair<QRect, Qt::Edges>> m_bands;
};
