#pragma once

#include "note_window/chrome/FormatAction.h"

#include <QRectF>
#include <QString>

#include <array>
#include <optional>

// The hover toolbar's buttons and which of its two rows fits a width.
struct FormatButton {
    FormatAction action;
    QString symbol;
    QString tooltip;
};

struct FormatToolbarLayout {
    static constexpr double kButtonWidth = 25;
    static constexpr double kButtonHeight = 24;
    static constexpr double kSpacing = 2;
    static constexpr double kPadding = 8;
    static constexpr int kFormatButtons = 6;

    // The six format buttons in toolbar order.
    static const std::array<FormatButton, kFormatButtons>& buttons();
    static QString timerTooltip(bool isTimed);

    // Widths the two rows need: the full row adds the spacer and the timer.
    static double fullWidth();
    static double compactWidth();

    bool showsTimer = false;
    std::array<QRectF, kFormatButtons> formatButtons;
    std::optional<QRectF> timerButton;

    // The full row when it fits `width`, else the compact row.
    static FormatToolbarLayout compute(double width);
};
