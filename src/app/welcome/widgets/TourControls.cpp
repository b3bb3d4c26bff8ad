/*
 * Paints the tour's buttons, switch and page dots by hand, in inks derived from the widget's
 * palette at each paint. The button and the switch leave clicks and checked state to
 * QAbstractButton and add only size and looks. The dots keep one animated width each: setCurrent()
 * starts two springs and a timer, the timer asks for repaints, and each paint reads the widths for
 * the current time. Clicks are tested against the resting layout instead.
 */
#include "app/welcome/widgets/TourControls.h"

#include "common/Clock.h"
#include "note_window/widgets/chrome/ChromeStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

constexpr double kDotHeight = 7;
constexpr double kDotSpacing = 7;
constexpr double kCurrentDotWidth = 18;

// Scales the colour's own alpha instead of replacing it, so a palette ink that is already
// translucent stays so: alpha 0.8 at opacity 0.5 gives 0.4.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

} // namespace

namespace TourColors {

// Compares the text with its background, so any palette with lighter text counts as dark; equal
// lightness counts as light.
bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::WindowText).lightness()
        > palette.color(QPalette::Window).lightness();
}

QColor accent(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

QColor primary(const QPalette& palette, double opacity)
{
    return withOpacity(palette.color(QPalette::WindowText), opacity);
}

QColor secondary(const QPalette& palette)
{
    // Readable on the window in both looks, yet clearly quieter.
    return primary(palette, isDark(palette) ? 0.6 : 0.55);
}

QColor windowBackground(const QPalette& palette)
{
    return palette.color(QPalette::Window);
}

} // namespace TourColors

QFont tourFont(double points, QFont::Weight weight)
{
    QFont font = ChromeStyle::systemFont(14, weight);
    // Overrides the size given to systemFont(). Pixel sizes are whole and must be above zero,
    // hence the rounding and the floor of 1: 12.5 becomes 13.
    font.setPixelSize(std::max(1, qRound(points)));
    return font;
}

TourButton::TourButton(const QString& text, bool prominent, QWidget* parent)
    : QAbstractButton(parent), m_prominent(prominent)
{
    setText(text);
    setFont(tourFont(prominent ? 14 : 13, prominent ? QFont::DemiBold : QFont::Normal));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, while a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

QSize TourButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    // Text 70 wide would give 110 and is raised to 120; text 100 wide gives 140.
    if (m_prominent) return { std::max(textWidth + 40, 120), 34 };
    return { textWidth + 16, 28 };
}

void TourButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_prominent) {
        QColor fill = TourColors::accent(pal);
        if (isDown()) fill = fill.darker(115);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 8, 8);
        painter.setPen(Qt::white);
    } else {
        if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(TourColors::primary(pal, 0.08));
            painter.drawRoundedRect(box, 6, 6);
        }
        painter.setPen(TourColors::secondary(pal));
    }
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) ChromeStyle::paintFocusRing(painter, box, 8, TourColors::accent(pal));
}

TourSwitch::TourSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize TourSwitch::sizeHint() const
{
    return { 40, 24 };
}

void TourSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? TourColors::accent(pal) : TourColors::primary(pal, 0.18));
    painter.drawRoundedRect(track, radius, radius);
    // At the hinted 40 x 24 the track is 38 x 22 and the knob 18, with a gap of 2 around it: x is
    // 3 when off and 19 when on.
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    const QRectF knobRect(x, track.top() + 2, knob, knob);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.15f));
    painter.drawEllipse(knobRect.translated(0, 0.8));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
    if (hasFocus()) ChromeStyle::paintFocusRing(painter, track, radius, TourColors::accent(pal));
}

PageDots::PageDots(int count, QWidget* parent) : QWidget(parent), m_count(std::min(count, kMaxDots))
{
    for (int i = 0; i < m_count; ++i)
        m_widths[size_t(i)].set(i == 0 ? kCurrentDotWidth : kDotHeight);
    m_frame.setInterval(16);
    // The repaint is requested before the check, so the tick that finds every spring settled still
    // paints the final widths before the timer stops.
    connect(&m_frame, &QTimer::timeout, this, [this] {
        update();
        const QDateTime now = Clock::system().now();
        bool moving = false;
        for (int i = 0; i < m_count; ++i)
            moving = moving || m_widths[size_t(i)].isAnimating(now);
        if (!moving) m_frame.stop();
    });
    setCursor(Qt::PointingHandCursor);
}

void PageDots::setCurrent(int page)
{
    if (page == m_current || page < 0 || page >= m_count) return;
    const QDateTime now = Clock::system().now();
    // The old dot shrinks while the new one grows; m_current must still name the old page here.
    m_widths[size_t(m_current)].spring(kDotHeight, 0.35, 0.8, now);
    m_widths[size_t(page)].spring(kCurrentDotWidth, 0.35, 0.8, now);
    m_current = page;
    m_frame.start();
    update();
}

QSize PageDots::sizeHint() const
{
    // One wide dot and the rest narrow: six dots need 18 + 5 * 14 = 88. The 16 added to the height
    // leaves room for the click slack.
    const double w = kCurrentDotWidth + (m_count - 1) * (kDotHeight + kDotSpacing);
    return { int(std::ceil(w)), int(kDotHeight) + 16 };
}

double PageDots::width(int page) const
{
    return m_widths[size_t(page)].value(Clock::system().now());
}

QRectF PageDots::dotRect(int page) const
{
    double x = 0;
    // Uses final widths, not animated ones, so the click areas do not move during a spring. With
    // page 2 current, dot 3 starts at 14 + 14 + 25 = 53.
    for (int i = 0; i < page; ++i)
        x += (i == m_current ? kCurrentDotWidth : kDotHeight) + kDotSpacing;
    const double w = page == m_current ? kCurrentDotWidth : kDotHeight;
    return { x, (height() - kDotHeight) / 2, w, kDotHeight };
}

void PageDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    double x = 0;
    const double y = (height() - kDotHeight) / 2;
    for (int i = 0; i < m_count; ++i) {
        const double w = width(i);
        painter.setBrush(
            i == m_current ? TourColors::accent(palette()) : TourColors::primary(palette(), 0.15));
        painter.drawRoundedRect(QRectF(x, y, w, kDotHeight), kDotHeight / 2, kDotHeight / 2);
        // Advances by the animated width, so the dots after a growing or shrinking one slide along
        // with it.
        x += w + kDotSpacing;
    }
}

void PageDots::mouseReleaseEvent(QMouseEvent* event)
{
    for (int i = 0; i < m_count; ++i) {
        // A little slack around each small dot.
        if (dotRect(i).adjusted(-3, -6, 3, 6).contains(event->position())) {
            Q_EMIT dotClicked(i);
            return;
        }
    }
}
