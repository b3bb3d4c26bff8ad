/*
 * Draws a capsule with a timer symbol and the time left until a set end, and behaves as a button.
 * The remaining time is not stored: text() works it out from the clock at each call, and both the
 * size and the painting go through it. A one-second timer, running only between show and hide,
 * refreshes the two. The clock is held by reference and must outlive the badge.
 */
#include "note_window/widgets/chrome/PeelBadge.h"

#include "common/Clock.h"
#include "note_window/chrome/ChromeTexts.h"
#include "note_window/widgets/chrome/ChromeStyle.h"
#include "note_window/widgets/chrome/ChromeSymbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kPadding = 6;
constexpr double kSymbol = 9;
constexpr double kSpacing = 3;

QFont digitsFont()
{
    return ChromeStyle::systemFont(10, QFont::DemiBold, true);
}

// The width of the text with every digit as wide as a zero, so the badge
// keeps its size while the seconds run.
double steadyWidth(const QString& text)
{
    // Only digits are replaced, so 1:47 and 0:58 are both measured as 0:00, while a text with more
    // characters still widens the badge.
    QString shape = text;
    for (QChar& c : shape) {
        if (c.isDigit()) c = QLatin1Char('0');
    }
    return QFontMetricsF(digitsFont()).horizontalAdvance(shape);
}
} // namespace

PeelBadge::PeelBadge(const Clock& clock, QWidget* parent) : QAbstractButton(parent), m_clock(clock)
{
    setToolTip(ChromeTexts::peelBadgeTooltip());
    setAccessibleName(ChromeTexts::peelBadgeTooltip());
    setFocusPolicy(Qt::TabFocus);
    // The width changes only when the shape of the text does, so most ticks merely repaint.
    connect(&m_tick, &QTimer::timeout, this, [this] {
        const QSize wanted = sizeHint();
        if (wanted != size()) resize(wanted);
        update();
    });
}

void PeelBadge::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    m_tick.start(1000);
}

void PeelBadge::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    m_tick.stop();
}

void PeelBadge::setEnd(const QDateTime& end)
{
    m_end = end;
    resize(sizeHint());
    update();
}

// Hides the base class's text(), which is not virtual: a call through QAbstractButton returns the
// button's own stored text instead. Once the end has passed, secsTo is negative and goes to
// countdown as it is.
QString PeelBadge::text() const
{
    return ChromeTexts::countdown(m_clock.now().secsTo(m_end));
}

QSize PeelBadge::sizeHint() const
{
    // The fixed parts take 2 * 6 + 9 + 3 = 24, so a text 30.2 wide gives 54.2, rounded up to 55 to
    // keep the last digit from being cut.
    const double textWidth = steadyWidth(text());
    return QSize(
        static_cast<int>(std::ceil(2 * kPadding + kSymbol + kSpacing + textWidth)), kHeight);
}

void PeelBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(rect());
    QColor fill = ChromeStyle::orange();
    fill.setAlphaF(0.16F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    if (hasFocus())
        ChromeStyle::paintFocusRing(painter, capsule.adjusted(0.75, 0.75, -0.75, -0.75),
            capsule.height() / 2, palette().color(QPalette::Highlight));
    const QRectF symbol(kPadding, (kHeight - kSymbol) / 2, kSymbol, kSymbol);
    drawChromeSymbol(painter, ChromeSymbol::Timer, symbol, kSymbol, ChromeStyle::orange(), true);
    painter.setPen(ChromeStyle::orange());
    painter.setFont(digitsFont());
    painter.drawText(QRectF(kPadding + kSymbol + kSpacing, 0, width(), kHeight),
        Qt::AlignLeft | Qt::AlignVCenter, text());
}

void PeelBadge::mousePressEvent(QMouseEvent* event)
{
    // The base handler ignores buttons other than the left one, so accept() has to come after it
    // or the press would travel on to the parent.
    QAbstractButton::mousePressEvent(event);
    // Other buttons end here too: the capsule is the badge's own.
    event->accept();
}

void PeelBadge::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    event->accept();
}
