/*
 * Paints the locked note's cover and turns clicks into a single signal that asks to unlock; the
 * unlocking itself is left to the listener. The lock, title and button are measured afresh by
 * rows() for both painting and hit testing, so the clickable area matches the drawn button at any
 * size. A click on the button counts when press and release both fall on it, and a double click
 * counts elsewhere.
 */
#include "note_window/widgets/chrome/LockedCover.h"

#include "common/widgets/WidgetAppearance.h"
#include "note_window/chrome/ChromeTexts.h"
#include "note_window/widgets/chrome/ChromeStyle.h"
#include "note_window/widgets/chrome/ChromeSymbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kLockSide = 26;
constexpr double kSpacing = 10;
constexpr double kSymbolWidth = 12;

QFont titleFont()
{
    return ChromeStyle::systemFont(14, QFont::DemiBold);
}

QFont buttonFont()
{
    return ChromeStyle::systemFont(12, QFont::Medium);
}
} // namespace

LockedCover::LockedCover(QWidget* parent) : QWidget(parent) { }

void LockedCover::setTitle(const QString& title)
{
    if (m_title == title) return;
    m_title = title;
    update();
}

LockedCover::Rows LockedCover::rows() const
{
    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF buttonMetrics(buttonFont());
    const double titleHeight = titleMetrics.height();
    const double buttonHeight = buttonMetrics.height() + 10;
    // Padding of 12 on both sides, the symbol, a gap of 4 and the text: a text 40 wide gives 80.
    // paintEvent() uses the same numbers to place symbol and text, so change them together.
    const double buttonWidth
        = 24 + kSymbolWidth + 4 + buttonMetrics.horizontalAdvance(ChromeTexts::unlockButtonTitle());
    const double total = kLockSide + kSpacing + titleHeight + kSpacing + buttonHeight;
    // Centres the stack: with a title 17 high and a button 25 high the total is 88, so at height
    // 200 the lock starts at 56, the title at 92 and the button at 119. On a cover lower than the
    // stack y turns negative and both ends are cut off.
    double y = (height() - total) / 2;
    Rows r;
    r.lock = QRectF((width() - kLockSide) / 2, y, kLockSide, kLockSide);
    y += kLockSide + kSpacing;
    // A margin of 16 on each side; the width stops at 0 on a very narrow cover.
    r.title = QRectF(16, y, std::max(0.0, width() - 32.0), titleHeight);
    y += titleHeight + kSpacing;
    r.button = QRectF((width() - buttonWidth) / 2, y, buttonWidth, buttonHeight);
    return r;
}

QRectF LockedCover::unlockButtonRect() const
{
    return rows().button;
}

void LockedCover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = widgetAppearance(*this);
    const Rows r = rows();
    drawChromeSymbol(painter, ChromeSymbol::LockFill, r.lock, kLockSide,
        ChromeStyle::chromeInkColor(appearance));

    painter.setFont(titleFont());
    painter.setPen(labelColor(appearance, 0.8));
    const QString elided
        = QFontMetricsF(titleFont()).elidedText(m_title, Qt::ElideRight, r.title.width());
    painter.drawText(r.title, Qt::AlignCenter, elided);

    // Half the pen's width is taken off each side, so the outline stays within the button's
    // rectangle.
    const QRectF button = r.button.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(labelColor(appearance, 0.12), 1));
    painter.setBrush(labelColor(appearance, 0.08));
    painter.drawRoundedRect(button, button.height() / 2, button.height() / 2);
    const QColor ink = labelColor(appearance, 0.85);
    const QRectF symbol(r.button.left() + 12, r.button.top(), kSymbolWidth, r.button.height());
    drawChromeSymbol(painter, ChromeSymbol::Key, symbol, kSymbolWidth, ink);
    painter.setPen(ink);
    painter.setFont(buttonFont());
    painter.drawText(r.button.adjusted(12 + kSymbolWidth + 4, 0, -12, 0),
        Qt::AlignLeft | Qt::AlignVCenter, ChromeTexts::unlockButtonTitle());
}

void LockedCover::mousePressEvent(QMouseEvent* event)
{
    // Assigned on every press, so a press elsewhere or with another button clears an earlier one.
    m_pressedButton
        = event->button() == Qt::LeftButton && rows().button.contains(event->position());
    // Accepted, so that the press does not travel on to the parent widget.
    event->accept();
}

void LockedCover::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is read, then cleared, and the signal is sent last, so a listener finds the press
    // already settled.
    const bool click = m_pressedButton && rows().button.contains(event->position());
    m_pressedButton = false;
    event->accept();
    if (click) Q_EMIT unlockRequested();
}

void LockedCover::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press as this event instead of a press, so m_pressedButton stays
    // false and the release that follows sends no further signal.
    event->accept();
    // On the button the first click already asked.
    if (event->button() == Qt::LeftButton && !rows().button.contains(event->position()))
        Q_EMIT unlockRequested();
}
