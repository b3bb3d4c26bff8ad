/*
 * Shows the state of a PageBar as a row of buttons and a counter, and turns clicks into signals
 * without changing any page itself. State enters through setBar(), which the constructor also
 * calls once so that the children match the default state. The owner places the bar after each
 * change, since its width follows what is visible.
 */
#include "note_window/widgets/pages/PageBarWidget.h"

#include "common/widgets/WidgetAppearance.h"
#include "note_window/widgets/chrome/ChromeStyle.h"
#include "note_window/widgets/chrome/SymbolButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

// A hair-thin divider after the delete button.
class Divider final : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return { 5, 10 }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Half a unit wide and starting at 2, which puts it near the middle of the 5-wide widget.
        painter.fillRect(QRectF(2, 0, 0.5, 10), labelColor(widgetAppearance(*this), 0.15));
    }
};

} // namespace

PageBarWidget::PageBarWidget(QWidget* parent)
    : QWidget(parent),
      m_delete(new SymbolButton(SymbolButton::Symbol::Trash, this)),
      m_divider(new Divider(this)),
      m_previous(new SymbolButton(SymbolButton::Symbol::ChevronLeft, this)),
      m_counter(new QLabel(this)),
      m_next(new SymbolButton(SymbolButton::Symbol::Plus, this))
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(1);
    row->setContentsMargins(4, 2, 4, 2);
    // The order of this list is the order on screen, left to right. The casts give the braced list
    // one common element type, which the loop needs.
    for (QWidget* item :
        { static_cast<QWidget*>(m_delete), m_divider, static_cast<QWidget*>(m_previous),
            static_cast<QWidget*>(m_counter), static_cast<QWidget*>(m_next) })
        row->addWidget(item, 0, Qt::AlignVCenter);
    m_divider->setFixedSize(5, 10);
    m_counter->setFont(ChromeStyle::systemFont(10, QFont::DemiBold, true));
    m_counter->setContentsMargins(2, 0, 2, 0);
    m_delete->setTint(QColor::fromRgbF(1, 0.23f, 0.19f, 0.75f));
    m_delete->setLabel(PageBar::deleteToolTip());
    m_previous->setLabel(PageBar::previousToolTip());
    connect(m_delete, &QAbstractButton::clicked, this, &PageBarWidget::deletePageRequested);
    connect(m_previous, &QAbstractButton::clicked, this,
        [this] { Q_EMIT turnRequested(PageDirection::Previous); });
    // Asks for the next page whether the button shows a plus or a chevron; the receiver decides
    // what that means on the last page.
    connect(m_next, &QAbstractButton::clicked, this,
        [this] { Q_EMIT turnRequested(PageDirection::Next); });
    setBar(m_bar);
}

void PageBarWidget::setBar(const PageBar& bar)
{
    m_bar = bar;
    m_delete->setVisible(bar.showsDelete);
    // The divider separates the delete button from the rest, so it comes and goes with it.
    m_divider->setVisible(bar.showsDelete);
    m_previous->setVisible(bar.showsPrevious);
    m_previous->setEnabled(bar.previousEnabled);
    m_previous->setDrawnOpacity(bar.previousOpacity);
    m_counter->setText(bar.counter);
    QPalette palette = m_counter->palette();
    palette.setColor(QPalette::WindowText, labelColor(widgetAppearance(*this), bar.rowOpacity));
    m_counter->setPalette(palette);
    // Symbol and label change together here, unlike the other buttons' labels, which the
    // constructor sets once.
    m_next->setSymbol(bar.nextIcon == PageBar::NextIcon::Plus ? SymbolButton::Symbol::Plus
                                                              : SymbolButton::Symbol::ChevronRight);
    m_next->setLabel(bar.nextToolTip);
    setVisible(bar.visible);
    // Hidden children take no room in the layout, so the bar shrinks to the visible ones.
    // PageCurlLayer aligns it by its right edge and needs the new width.
    adjustSize();
    update();
}

void PageBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(labelColor(widgetAppearance(*this), 0.08));
    const QRectF capsule = QRectF(rect());
    // A radius of half the height makes both ends half circles: 12 for a bar 24 high.
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
}
