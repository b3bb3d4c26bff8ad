/*
 * Turns pointer movement over the page corner into a lift, the sum of a hover, an urgency and a
 * pull part. Dragging sets the pull directly, and the release chooses between a page turn, a
 * spring back and a tear-off. A tear-off runs through two timers, first the fling and then the
 * reset, and gestures are ignored until the second has fired.
 */
#include "note_window/pages/PageCurlInteraction.h"

#include "notes/NoteModel.h"

#include <QCoreApplication>

#include "note_window/pages/PeelShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

PageCurlInteraction::PageCurlInteraction(const NoteModel& note, Clock& clock, QObject* parent)
    : QObject(parent), m_note(note), m_clock(clock)
{ }

// Pending timers are cancelled with the layer, so a fling of a closed note
// never reaches its window.
PageCurlInteraction::~PageCurlInteraction() = default;

bool PageCurlInteraction::ignoresGesture() const
{
    return m_tearing || m_note.pageTurn().has_value();
}

void PageCurlInteraction::setHovering(bool hovering)
{
    if (hovering == m_hovering) return;
    m_hovering = hovering;
    const double lift = hovering ? kHoveredLift : kRestingLift;
    if (m_dragging)
        m_hoverLift.set(lift);
    else
        m_hoverLift.animate(lift, Curve::EaseOut, 0.16, m_clock.now());
}

void PageCurlInteraction::setPeelUrgency(double urgency)
{
    const double lift = kUrgencyLift * std::clamp(urgency, 0.0, 1.0);
    // Compares with the target, not the current value, so repeating the same urgency does not
    // restart the 0.3 s ease.
    if (lift == m_urgencyLift.target()) return;
    m_urgencyLift.animate(lift, Curve::EaseOut, 0.3, m_clock.now());
}

void PageCurlInteraction::dragChanged(QPointF translation)
{
    // Counted even while gestures are ignored, so movement made during a page turn still keeps the
    // release from being a click.
    m_travel = std::max({ m_travel, std::abs(translation.x()), std::abs(translation.y()) });
    if (ignoresGesture()) return;
    // Up and to the left, toward the middle of the page, pulls the corner.
    const double p = std::max(0.0, -(translation.x() + translation.y()) / 2);
    // A translation of (-30, -20) pulls by 25, while (10, -10) gives 0. Once a drag has begun,
    // smaller pulls are followed too, back down to 0.
    if (p <= kDragStart && !m_dragging) return;
    m_dragging = true;
    m_pull.set(p);
    const bool past = p > kTearOffDistance;
    // Signals each crossing once, in either direction.
    if (past != m_pastThreshold) {
        m_pastThreshold = past;
        Q_EMIT hapticFeedback();
    }
}

void PageCurlInteraction::dragEnded(bool optionHeld)
{
    // Reset before the early return, so the next press starts from zero.
    const double travel = std::exchange(m_travel, 0.0);
    if (ignoresGesture()) return;
    const double p = m_pull.value(m_clock.now());
    m_dragging = false;
    m_pastThreshold = false;
    // Both limits are needed: (-40, 30) pulls by only 5 but has travelled 40, so it springs back
    // instead of turning. A pull of exactly 52 springs back as well.
    if (p < kClickLimit && travel < kClickLimit) {
        m_pull.set(0);
        Q_EMIT turnRequested(optionHeld ? PageDirection::Previous : PageDirection::Next);
    } else if (p > kTearOffDistance) {
        m_tearing = true;
        m_pull.animate(kFlingTarget, Curve::EaseIn, 0.28, m_clock.now());
        // Fires just after the 0.28 s fling has ended, with the corner already at its target.
        m_tearOffTimer = m_clock.schedule(0.3, [this] { finishTearOff(); });
    } else {
        m_pull.spring(0, 0.3, 0.65, m_clock.now());
    }
}

void PageCurlInteraction::finishTearOff()
{
    Q_EMIT tearOffRequested();
    // One turn later, so the page under the corner has changed before the
    // corner comes back.
    m_resetTimer = m_clock.schedule(0, [this] {
        m_pull.set(0);
        // Gestures are accepted again only once the pull is back at 0.
        m_tearing = false;
    });
}

double PageCurlInteraction::pull() const
{
    return m_pull.value(m_clock.now());
}

double PageCurlInteraction::lift() const
{
    const QDateTime now = m_clock.now();
    return m_hoverLift.value(now) + m_urgencyLift.value(now) + m_pull.value(now);
}

bool PageCurlInteraction::isAnimating() const
{
    const QDateTime now = m_clock.now();
    // m_tearing covers the gap between the fling's end and the reset, when none of the three
    // values moves.
    return m_tearing || m_hoverLift.isAnimating(now) || m_urgencyLift.isAnimating(now)
        || m_pull.isAnimating(now);
}

QRectF PageCurlInteraction::cornerArea(QSizeF size)
{
    return { size.width() - kCornerSize, size.height() - kCornerSize, kCornerSize, kCornerSize };
}

bool PageCurlInteraction::cornerContains(QSizeF size, QPointF point)
{
    return CornerTriangle::contains(cornerArea(size), point);
}

QString PageCurlInteraction::cornerHelp(int pageIndex, int pageCount)
{
    if (pageIndex == pageCount - 1)
        return QCoreApplication::translate(
            "PageCurl", "New page. Drag the corner to tear this page off.");
    return QCoreApplication::translate("PageCurl",
        "Next page. Alt-click for the previous page. Drag the corner to tear this page off.");
}
