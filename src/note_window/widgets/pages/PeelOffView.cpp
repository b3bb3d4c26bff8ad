/*
 * Plays a peel-off animation in a widget that lets clicks through. The first show starts both the
 * animation and a 16 ms timer; each tick asks for a repaint, and painting reads the animation's
 * state at that moment.
 */
#include "note_window/widgets/pages/PeelOffView.h"

#include "note_window/widgets/pages/CurlPainter.h"

#include <QPainter>

PeelOffView::PeelOffView(const PeelOff& peel, Appearance appearance, QWidget* parent, Clock& clock)
    : QWidget(parent),
      m_animation(peel, parent != nullptr ? QSizeF(parent->size()) : QSizeF(), clock),
      m_appearance(appearance)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent != nullptr) setGeometry(parent->rect());
    m_frameTimer.setInterval(16);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        update();
        // The repaint is requested before this check, so the final state is still painted after
        // the timer stops.
        if (!m_animation.isAnimating()) m_frameTimer.stop();
    });
}

void PeelOffView::showEvent(QShowEvent*)
{
    if (m_started) return;
    m_started = true;
    m_animation.start();
    m_frameTimer.start();
}

void PeelOffView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CurlPainter::drawPeelOff(painter, m_animation.peel(), m_animation.fold(),
        m_animation.underside(), m_animation.size(), m_appearance);
}
