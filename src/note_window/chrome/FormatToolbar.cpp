#include "note_window/chrome/FormatToolbar.h"

#include "common/WidgetAppearance.h"
#include "note_window/chrome/ChromeStyle.h"
#include "note_window/chrome/ChromeSymbols.h"
#include "note_window/chrome/FormatToolbarLayout.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

ChromeSymbol symbolFor(FormatAction action)
{
    switch (action) {
    case FormatAction::Bold: return ChromeSymbol::Bold;
    case FormatAction::Italic: return ChromeSymbol::Italic;
    case FormatAction::Strikethrough: return ChromeSymbol::Strikethrough;
    case FormatAction::Checklist: return ChromeSymbol::Checklist;
    case FormatAction::Bullets: return ChromeSymbol::ListBullet;
    case FormatAction::Image: return ChromeSymbol::Photo;
    }
    return ChromeSymbol::Bold;
}

// A symbol in a 25 x 24 frame, clickable as a whole.
class ToolbarButton final : public QAbstractButton {
public:
    ToolbarButton(ChromeSymbol symbol, QWidget* parent) : QAbstractButton(parent), m_symbol(symbol)
    {
        setFixedSize(static_cast<int>(FormatToolbarLayout::kButtonWidth),
            static_cast<int>(FormatToolbarLayout::kButtonHeight));
        setCursor(Qt::ArrowCursor);
    }

    void setEmphasised(bool on)
    {
        m_emphasised = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor color
            = m_emphasised ? ChromeStyle::orange() : labelColor(widgetAppearance(*this), 0.6);
        drawChromeSymbol(painter, m_symbol, QRectF(rect()), 13, color, m_emphasised);
    }

private:
    ChromeSymbol m_symbol;
    bool m_emphasised = false;
};

} // namespace

FormatToolbar::FormatToolbar(
    std::function<void(FormatAction)> onFormat, std::function<void()> onPeel, QWidget* parent)
    : QWidget(parent)
{
    const auto& buttons = FormatToolbarLayout::buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new ToolbarButton(symbolFor(buttons[i].action), this);
        button->setToolTip(buttons[i].tooltip);
        const FormatAction action = buttons[i].action;
        connect(button, &QAbstractButton::clicked, this, [onFormat, action] {
            if (onFormat) onFormat(action);
        });
        m_buttons[i] = button;
    }
    m_timer = new ToolbarButton(ChromeSymbol::Timer, this);
    connect(m_timer, &QAbstractButton::clicked, this, [onPeel] {
        if (onPeel) onPeel();
    });
    setTimed(false);
}

void FormatToolbar::setTimed(bool timed)
{
    m_timed = timed;
    static_cast<ToolbarButton*>(m_timer)->setEmphasised(timed);
    m_timer->setToolTip(FormatToolbarLayout::timerTooltip(timed));
}

bool FormatToolbar::showsTimer() const
{
    return !m_timer->isHidden();
}

QAbstractButton* FormatToolbar::formatButton(FormatAction action) const
{
    return m_buttons[static_cast<std::size_t>(action)];
}

void FormatToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void FormatToolbar::relayout()
{
    const FormatToolbarLayout layout = FormatToolbarLayout::compute(width());
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(layout.formatButtons[i].toRect());
    m_timer->setVisible(layout.showsTimer);
    if (layout.timerButton) m_timer->setGeometry(layout.timerButton->toRect());
}
