#include "note_window/chrome/HeaderDot.h"

#include <QMouseEvent>
#include <QPainter>

HeaderDot::HeaderDot(std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_action(std::move(action))
{
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
}

void HeaderDot::trigger()
{
    if (m_action) m_action();
}

void HeaderDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = (kSide - kWell) / 2;
    paintDot(painter, QRectF(inset, inset, kWell, kWell));
}

void HeaderDot::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void HeaderDot::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click) trigger();
}

void HeaderDot::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovering = true;
    hoverChanged();
    update();
}

void HeaderDot::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovering = false;
    hoverChanged();
    update();
}
