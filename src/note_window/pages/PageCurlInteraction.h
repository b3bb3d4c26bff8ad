#pragma once

#include "common/Clock.h"
#include "note_window/pages/AnimatedValue.h"
#include "note_window/pages/PageDirection.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class NoteModel;

// The curled corner of a note's page as a state machine: resting, hovered,
// pressed, dragging, then a click (turn), a spring back or a tear-off fling.
// The widget feeds it pointer events; it tells what the gesture asks for
// with signals, reads whether a turn runs from the note and time through the
// clock.
class PageCurlInteraction final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageCurlInteraction)
public:
    static constexpr double kRestingLift = 22;
    static constexpr double kHoveredLift = 31;
    static constexpr double kUrgencyLift = 40;
    static constexpr double kDragStart = 4;
    static constexpr double kClickLimit = 12;
    static constexpr double kTearOffDistance = 52;
    static constexpr double kFlingTarget = 2000;
    static constexpr double kCornerSize = 40;

    PageCurlInteraction(const NoteModel& note, Clock& clock, QObject* parent = nullptr);
    ~PageCurlInteraction() override;

    void setHovering(bool hovering);
    void setPeelUrgency(double urgency);
    // Translation of the gesture since the press, in widget units.
    void dragChanged(QPointF translation);
    // A release counts as a click only while the pointer has kept within
    // the click limit of the press, whichever way it went: a press that
    // became a drag (a resize begun a little inside the corner, say) never
    // turns or adds a page.
    void dragEnded(bool optionHeld);

    bool hovering() const { return m_hovering; }
    bool dragging() const { return m_dragging; }
    bool tearing() const { return m_tearing; }
    bool pastThreshold() const { return m_pastThreshold; }
    double pull() const;
    double pullTarget() const { return m_pull.target(); }
    // How far the fold has moved in from the corner, and where it lies.
    double lift() const;
    double fold(QSizeF size) const { return size.width() + size.height() - lift(); }
    bool isAnimating() const;

    static QRectF cornerArea(QSizeF size);
    static bool cornerContains(QSizeF size, QPointF point);
    static QString cornerHelp(int pageIndex, int pageCount);

Q_SIGNALS:
    void turnRequested(PageDirection direction);
    void tearOffRequested();
    // Alignment feedback as the pull crosses the tear-off distance; there is
    // no haptic device on this platform.
    void hapticFeedback();

private:
    bool ignoresGesture() const;
    void finishTearOff();

    const NoteModel& m_note;
    Clock& m_clock;
    bool m_hovering = false;
    bool m_dragging = false;
    bool m_tearing = false;
    bool m_pastThreshold = false;
    // How far the pointer has gone from the press, across or down, at most.
    double m_travel = 0;
    AnimatedValue m_hoverLift { kRestingLift };
    AnimatedValue m_urgencyLift { 0 };
    AnimatedValue m_pull { 0 };
    std::unique_ptr<Clock::Timer> m_tearOffTimer;
    std::unique_ptr<Clock::Timer> m_resetTimer;
};
