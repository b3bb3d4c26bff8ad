#include "note_window/chrome/FormatToolbarLayout.h"

#include <QCoreApplication>

const std::array<FormatButton, FormatToolbarLayout::kFormatButtons>& FormatToolbarLayout::buttons()
{
    // Key symbols follow the desktop's own shortcut text.
    static const std::array<FormatButton, kFormatButtons> all { {
        { FormatAction::Bold, QStringLiteral("bold"),
            QCoreApplication::translate("FormatToolbar", "Bold  Ctrl+B") },
        { FormatAction::Italic, QStringLiteral("italic"),
            QCoreApplication::translate("FormatToolbar", "Italic  Ctrl+I") },
        { FormatAction::Strikethrough, QStringLiteral("strikethrough"),
            QCoreApplication::translate("FormatToolbar", "Strikethrough") },
        { FormatAction::Checklist, QStringLiteral("checklist"),
            QCoreApplication::translate("FormatToolbar", "Checklist  Ctrl+Shift+L") },
        { FormatAction::Bullets, QStringLiteral("list.bullet"),
            QCoreApplication::translate("FormatToolbar", "Bullet list") },
        { FormatAction::Image, QStringLiteral("photo"),
            QCoreApplication::translate("FormatToolbar", "Add image (or paste / drag one in)") },
    } };
    return all;
}

QString FormatToolbarLayout::timerTooltip(bool isTimed)
{
    return isTimed
        ? QCoreApplication::translate("FormatToolbar", "Peel-away timer (set)")
        : QCoreApplication::translate("FormatToolbar", "Make this note peel away at a set time");
}

double FormatToolbarLayout::compactWidth()
{
    return 2 * kPadding + kFormatButtons * kButtonWidth + (kFormatButtons - 1) * kSpacing;
}

double FormatToolbarLayout::fullWidth()
{
    // The spacer may shrink to nothing but keeps the spacing on both sides.
    return compactWidth() + 2 * kSpacing + kButtonWidth;
}

FormatToolbarLayout FormatToolbarLayout::compute(double width)
{
    FormatToolbarLayout layout;
    layout.showsTimer = width >= fullWidth();
    for (int i = 0; i < kFormatButtons; ++i) {
        layout.formatButtons[static_cast<std::size_t>(i)]
            = QRectF(kPadding + i * (kButtonWidth + kSpacing), 0, kButtonWidth, kButtonHeight);
    }
    if (layout.showsTimer)
        layout.timerButton
            = QRectF(width - kPadding - kButtonWidth, 0, kButtonWidth, kButtonHeight);
    return layout;
}
