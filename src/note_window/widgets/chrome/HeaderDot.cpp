#include "note_window/widgets/chrome/HeaderDot.h"

#include "note_window/widgets/chrome/ChromeStyle.h"

#include <QMouseEvent>
#include <QPainter>

HeaderDot::HeaderDot(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    // Reached by Tab, never by a click: clicking a dot leaves the editor
    // its keyboard focus.
    setFocusPolicy(Qt::TabFocus);
}

void HeaderDot::setLabel(const QString& label)
{
    setToolTip(label);
    setAccessibleName(label);
}

void HeaderDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = (kSide - kWell) / 2;
    const QRectF well(inset, inset, kWell, kWell);
    paintDot(painter, well);
    // Only the keyboard gives a dot the focus; show where it is.
    if (hasFocus())
        ChromeStyle::paintFocusRing(painter, well.adjusted(-2, -2, 2, 2), kWell / 2 + 2,
            palette().color(QPalette::Highlight));
}

void HeaderDot::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    // Other buttons end here too, as the dot's whole square is its own.
    event->accept();
}

void HeaderDot::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    event->accept();
}

void HeaderDot::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    hoverChanged();
    update();
}

void HeaderDot::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    hoverChanged();
    update();
}
