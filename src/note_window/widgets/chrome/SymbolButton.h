#pragma once

#include <QAbstractButton>
#include <QColor>
#include <optional>

// A plain button of the page bar: one small symbol drawn in its tint (or the
// label colour at 0.7), centred in an 18 x 16 frame that takes clicks as a whole.
class SymbolButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Symbol { Trash, ChevronLeft, ChevronRight, Plus };

    SymbolButton(Symbol symbol, QWidget* parent = nullptr);

    Symbol symbol() const { return m_symbol; }
    void setSymbol(Symbol symbol);
    void setTint(std::optional<QColor> tint);
    void setDrawnOpacity(double opacity);
    // The tooltip, which screen readers say as the button's name.
    void setLabel(const QString& label);

    QSize sizeHint() const override { return { 18, 16 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol m_symbol;
    std::optional<QColor> m_tint;
    double m_opacity = 1.0;
};
