#include "note_window/widgets/chrome/HeaderDot.h"

#include "common/widgets/CachedPainting.h"
#include "common/widgets/WidgetAppearance.h"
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

void HeaderDot::paintEvent(QPaintEvent* event)
{
    const double inset = (kSide - kWell) / 2;
    const QRectF well(inset, inset, kWell, kWell);
    // Every note shows the same few dots: each look is drawn once.
    const QString key = QStringLiteral("dot/%1/%2/%3/%4")
                            .arg(QLatin1String(metaObject()->className()))
                            .arg(int(widgetAppearance(*this)))
                            .arg(int(m_hovering))
                            .arg(lookState());
    CachedPainting::paint(*this, *event, key, [this, &well](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        paintDot(painter, well);
    });
    // Only the keyboard gives a dot the focus; show where it is.
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ChromeStyle::paintFocusRing(
        painter, well.adjusted(-2, -2, 2, 2), kWell / 2 + 2, palette().color(QPalette::Highlight));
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
