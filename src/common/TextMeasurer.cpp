/*
 * Keeps the one measurer shared by the whole program and falls back to a character-count estimate
 * while none is installed.
 */
#include "common/TextMeasurer.h"

namespace {

const TextMeasurer* g_installed = nullptr;

} // namespace

const TextMeasurer& TextMeasurer::current()
{
    static const EstimatingTextMeasurer estimate;
    return g_installed ? *g_installed : estimate;
}

void TextMeasurer::install(const TextMeasurer* measurer)
{
    // Only the pointer is kept, so the measurer must outlive its time here.
    g_installed = measurer;
}

double EstimatingTextMeasurer::width(QStringView text, const FontDescriptor& font) const
{
    // Ten bold characters at 14 pt give 10 * 0.58 * 14 = 81.2; a monospaced font has the same
    // width bold or not.
    const double perCharacter = font.isMonospaced() ? 0.6 : (font.bold ? 0.58 : 0.55);
    return double(text.size()) * perCharacter * font.pointSize;
}
