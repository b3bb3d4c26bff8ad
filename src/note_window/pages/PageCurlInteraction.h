#pragma once

#include "common/Clock.h"
#include "note_window/pages/AnimatedValue.h"
#include "note_window/pages/PageDirection.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

// The curled corner of a note's page as a state machine: resting, hovered,
// pressed, dragging, then a click (turn), a spring back or a tear-off fling.
// The widget feeds it pointer events; it calls the page operations through
// its callbacks and reads time through the clock.
class PageCurlInteraction {
public:
    static constexpr double kRestingLift = 22;
    static constexpr double kHoveredLift = 31;
    static constexpr double kUrgencyLift = 40;
    static constexpr double kDragStart = 4;
    static constexpr double kClickLimit = 12;
    static constexpr double kTearOffDistance = 52;
    static constexpr double kFlingTarget = 2000;
    static constexpr double kCornerSize = 40;

    struct Callbacks {
        std::function<void(PageDirection)> onTurn;
        std::function<void()> onTearOff;
        // Alignment feedback as the pull crosses the tear-off distance; there
        // is no haptic device on this platform, the hook stays for tests.
        std::function<void()> onHaptic;
        std::function<bool()> isTurnRunning;
    };

    PageCurlInteraction(Clock& clock, Callbacks callbacks);
    ~PageCurlInteraction();
    PageCurlInteraction(const PageCurlInteraction&) = delete;
    PageCurlInteraction& operator=(const PageCurlInteraction&) = delete;

    void setHovering(bool hovering);
    void setPeelUrgency(double urgency);
    // Translation of the gesture since the press, in widget units.
    void dragChanged(QPointF translation);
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

private:
    bool ignoresGesture() const;
    void finishTearOff();

    Clock& m_clock;
    Callbacks m_callbacks;
    bool m_hovering = false;
    bool m_dragging = false;
    bool m_tearing = false;
    bool m_pastThreshold = false;
    AnimatedValue m_hoverLift { kRestingLift };
    AnimatedValue m_urgencyLift { 0 };
    AnimatedValue m_pull { 0 };
    std::unique_ptr<Clock::Timer> m_tearOffTimer;
    std::unique_ptr<Clock::Timer> m_resetTimer;
};
