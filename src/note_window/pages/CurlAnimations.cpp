/*
 * Moves a fold position over time, where width + height is a flat sheet and 0 a sheet folded away.
 * The constructors set the first position, which holds until start() is called; painters then read
 * the position through the clock.
 */
#include "note_window/pages/CurlAnimations.h"

// m_fold reads m_turn because the parameter has been moved from, so m_turn must stay declared
// before m_fold.
PageTurnAnimation::PageTurnAnimation(PageTurn turn, QSizeF size, Clock& clock, QObject* parent)
    : QObject(parent),
      m_turn(std::move(turn)),
      m_size(size),
      m_clock(clock),
      // Forward: the old sheet starts flat; back: the sheet starts out of sight.
      m_fold(m_turn.forward ? size.width() + size.height() : 0.0)
{ }

void PageTurnAnimation::start()
{
    const double end = m_turn.forward ? 0.0 : m_size.width() + m_size.height();
    m_fold.animate(end, Curve::EaseInOut, kDuration, m_clock.now());
    // Fires 0.04 s after the fold has arrived.
    m_finishTimer = m_clock.schedule(kFinishDelay, [this] { Q_EMIT finished(m_turn.id); });
}

PeelOffAnimation::PeelOffAnimation(PeelOff peel, QSizeF size, Clock& clock)
    : m_peel(std::move(peel)),
      m_size(size),
      m_clock(clock),
      m_fold(size.width() + size.height() - m_peel.startCurl)
{ }

void PeelOffAnimation::start()
{
    const QDateTime now = m_clock.now();
    m_fold.animate(0.0, Curve::EaseIn, kDuration, now);
    m_underside.animate(0.0, Curve::EaseOut, kUndersideFade, now);
}

bool PeelOffAnimation::isAnimating() const
{
    const QDateTime now = m_clock.now();
    return m_fold.isAnimating(now) || m_underside.isAnimating(now);
}
