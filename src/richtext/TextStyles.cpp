/*
 * Builds the attribute sets that note text starts from and steps font sizes along a fixed ladder.
 * A background is the sole sign of code, so the plain and heading sets leave it unset. The font
 * steppers change just the size and leave the stepping to the number versions.
 */
#include "richtext/TextStyles.h"

#include "common/Style.h"

#include <algorithm>
#include <array>

namespace {

// Must stay in ascending order: both searches take the first match, one from each end.
constexpr std::array<double, 8> kSizeLadder { 11, 12, 14, 16, 18, 22, 28, 36 };
// A size a hair off a ladder value steps as if it were on it.
constexpr double kLadderMargin = 0.1;

} // namespace

TextAttributes plainAttributes()
{
    TextAttributes attributes;
    attributes.font = defaultNoteFont();
    attributes.foreground = inkColor();
    return attributes;
}

TextAttributes headingAttributes(int level)
{
    const double size = level <= 1 ? 28.0 : level == 2 ? 22.0 : 18.0;
    TextAttributes attributes;
    attributes.font = FontDescriptor::system(size, true);
    attributes.foreground = inkColor();
    return attributes;
}

TextAttributes codeAttributes(double size)
{
    TextAttributes attributes;
    attributes.font = FontDescriptor::monospaced(std::max(9.0, size - 1.0));
    attributes.foreground = inkColor();
    attributes.background = codeBackgroundColor();
    return attributes;
}

bool isCodeStyled(const TextAttributes& attributes)
{
    return attributes.background.has_value();
}

double nextLargerFontSize(double size)
{
    // The margin makes 17.95 count as 18: the search starts above 18.05 and gives 22.
    const double from = size + kLadderMargin;
    const auto it = std::find_if(
        kSizeLadder.begin(), kSizeLadder.end(), [from](double step) { return step > from; });
    return it != kSizeLadder.end() ? *it : kSizeLadder.back();
}

double nextSmallerFontSize(double size)
{
    // Likewise 12.05 becomes 11.95 here, so the step down gives 11, not 12.
    const double from = size - kLadderMargin;
    const auto it = std::find_if(
        kSizeLadder.rbegin(), kSizeLadder.rend(), [from](double step) { return step < from; });
    return it != kSizeLadder.rend() ? *it : kSizeLadder.front();
}

FontDescriptor nextLargerFont(const FontDescriptor& font)
{
    return font.withSize(nextLargerFontSize(font.pointSize));
}

FontDescriptor nextSmallerFont(const FontDescriptor& font)
{
    return font.withSize(nextSmallerFontSize(font.pointSize));
}
