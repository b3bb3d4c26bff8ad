/*
 * Paints the note's rounded, slightly translucent background and fades it from one colour to the
 * next. setColor() records the target, the animation moves the shown colour towards it, and each
 * step asks for a repaint. A colour at rest is painted through the cache under a key made from
 * that colour, while a running fade bypasses it.
 */
#include "note_window/widgets/chrome/NotePaper.h"

#include "common/widgets/CachedPainting.h"
#include "note_window/NoteViewLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}
QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity));
}
} // namespace

NotePaper::NotePaper(QWidget* parent) : QWidget(parent)
{
    // The paper is only a backdrop: the mouse passes through to what lies behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade.setDuration(150);
    m_fade.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.value<QColor>();
        update();
    });
}

void NotePaper::setColor(const QColor& color, bool animated)
{
    // Compared with the target, not the shown colour, so asking again for the same colour during a
    // fade does not restart it.
    if (color == m_target) return;
    m_target = color;
    m_fade.stop();
    // The first colour has nothing to fade from and is shown at once.
    if (!animated || !m_shown.isValid()) {
        m_shown = color;
        update();
        return;
    }
    // Starts from the colour now on screen, so a change in the middle of a fade does not jump.
    m_fade.setStartValue(m_shown);
    m_fade.setEndValue(color);
    m_fade.start();
}

void NotePaper::paintEvent(QPaintEvent* event)
{
    // While the colour fades every frame is new: drawn directly.
    if (m_fade.state() == QAbstractAnimation::Running) {
        QPainter painter(this);
        draw(painter);
        return;
    }
    CachedPainting::paint(*this, *event, QStringLiteral("paper/") + m_shown.name(QColor::HexArgb),
        [this](QPainter& painter) { draw(painter); });
}

void NotePaper::draw(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    QPainterPath shape;
    shape.addRoundedRect(r, NoteViewLayout::kCornerRadius, NoteViewLayout::kCornerRadius);
    // The layers below are plain rectangles; this clip gives them the round corners.
    painter.setClipPath(shape);

    QColor paper = m_shown;
    // Replaces whatever alpha the colour came with.
    paper.setAlphaF(0.86F);
    painter.fillRect(r, paper);

    // The sheen runs diagonally and is gone at 55% of the width and 45% of the height: at (165,
    // 90) on a 300 x 200 paper.
    QLinearGradient sheen(
        r.topLeft(), QPointF(r.left() + 0.55 * r.width(), r.top() + 0.45 * r.height()));
    sheen.setColorAt(0, white(0.42));
    sheen.setColorAt(1, white(0));
    painter.fillRect(r, sheen);

    QLinearGradient shade(
        QPointF(r.center().x(), r.top() + 0.7 * r.height()), QPointF(r.center().x(), r.bottom()));
    shade.setColorAt(0, black(0));
    shade.setColorAt(1, black(0.05));
    painter.fillRect(r, shade);

    // A lighter strip over the top 8 units, closed by a faint dark line; drawn last, so it lies
    // over the sheen.
    QLinearGradient lip(r.topLeft(), QPointF(r.left(), r.top() + 8));
    lip.setColorAt(0, white(0.34));
    lip.setColorAt(1, white(0.10));
    painter.fillRect(QRectF(r.left(), r.top(), r.width(), 8), lip);
    painter.fillRect(QRectF(r.left(), r.top() + 8, r.width(), 0.5), black(0.05));
}
