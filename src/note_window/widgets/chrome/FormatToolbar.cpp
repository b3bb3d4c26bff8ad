/*
 * Builds a row of symbol buttons and turns their clicks into signals, without formatting anything
 * itself. The layout supplies the buttons' order, tooltips and places, and a resize places them
 * again for the new width. The timer button stands apart from the format buttons: it has its own
 * signal, is hidden when the layout finds no room for it, and changes colour and label with the
 * timed state.
 */
#include "note_window/widgets/chrome/FormatToolbar.h"

#include "common/widgets/WidgetAppearance.h"
#include "note_window/chrome/FormatToolbarLayout.h"
#include "note_window/widgets/chrome/ChromeStyle.h"
#include "note_window/widgets/chrome/ChromeSymbols.h"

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
    // Reached only by a value that no case lists; leaving out a default lets compilers warn about
    // an unhandled action.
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
        // Tab reaches the button but a click does not, so the keyboard focus stays where it was
        // while formatting.
        setFocusPolicy(Qt::TabFocus);
    }

    // The tooltip is also the name screen readers say.
    void setLabel(const QString& label)
    {
        setToolTip(label);
        setAccessibleName(label);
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
        // The ring is inset by 1 on each side, 23 x 22 in the 25 x 24 frame, as a widget cannot
        // paint outside itself.
        if (hasFocus())
            ChromeStyle::paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 5,
                palette().color(QPalette::Highlight));
    }

private:
    ChromeSymbol m_symbol;
    bool m_emphasised = false;
};

} // namespace

FormatToolbar::FormatToolbar(QWidget* parent) : QWidget(parent)
{
    // The layout has to list exactly six buttons: m_buttons has six slots, and relayout() uses
    // each of them unchecked.
    const auto& buttons = FormatToolbarLayout::buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new ToolbarButton(symbolFor(buttons[i].action), this);
        button->setLabel(buttons[i].tooltip);
        const FormatAction action = buttons[i].action;
        connect(button, &QAbstractButton::clicked, this,
            [this, action] { Q_EMIT formatRequested(action); });
        m_buttons[i] = button;
    }
    m_timer = new ToolbarButton(ChromeSymbol::Timer, this);
    connect(m_timer, &QAbstractButton::clicked, this, &FormatToolbar::timerRequested);
    // Gives the new timer button its first label, which is why setTimed() does not return early on
    // an unchanged value.
    setTimed(false);
}

void FormatToolbar::setTimed(bool timed)
{
    m_timed = timed;
    // The cast holds because the constructor creates m_timer as a ToolbarButton, a type the header
    // does not know.
    auto* timer = static_cast<ToolbarButton*>(m_timer);
    timer->setEmphasised(timed);
    timer->setLabel(FormatToolbarLayout::timerTooltip(timed));
}

bool FormatToolbar::showsTimer() const
{
    // isHidden() asks about the button's own state, so the answer holds even while the toolbar
    // itself is not on screen.
    return !m_timer->isHidden();
}

QAbstractButton* FormatToolbar::formatButton(FormatAction action) const
{
    // The action's value serves as the index, so the layout must list its buttons in the order of
    // the enum.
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
    // Without a place the button keeps its old geometry, which does not show while it is hidden.
    if (layout.timerButton) m_timer->setGeometry(layout.timerButton->toRect());
}
