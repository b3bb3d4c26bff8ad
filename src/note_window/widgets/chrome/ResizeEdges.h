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
    QList<QWidget*> bands() const { return m_bands; }

Q_SIGNALS:
    // A press on a band began a resize by the user.
    void userResizeStarted();

private:
    QWidget* m_window;
    QList<QWidget*> m_bands;
};
