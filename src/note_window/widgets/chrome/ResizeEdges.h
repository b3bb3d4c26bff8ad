#pragma once

#include "note_window/NotePanelRules.h"

#include <QWidget>

// Invisible bands along the edges of a frameless window that let the window
// manager resize it (NotePanelRules::resizeBands), above everything else in
// the window, the page curl's corner among it.
class ResizeEdges : public QObject {
    Q_OBJECT
public:
    // `byHand`: the program sizes the window from the pointer's own events,
    // as it places its windows itself; otherwise a press is handed to the
    // window system, which follows the pointer.
    ResizeEdges(QWidget* window, bool byHand);

    // Puts the bands along the window's current edges, above its content.
    void place();
    // The one widget over the window that takes the pointer in the bands only.
    QWidget* area() const { return m_area; }
    // The edges a press at `point` (window coordinates) resizes; none away
    // from the bands.
    Qt::Edges edgesAt(QPoint point) const;
    bool resizesByHand() const { return m_byHand; }

Q_SIGNALS:
    // A press on a band began a resize by the user.
    void userResizeStarted();

private:
    QWidget* m_window;
    bool m_byHand;
    QWidget* m_area;
    QList<NotePanelRules::ResizeBand> m_bands;
};
