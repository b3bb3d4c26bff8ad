/*
 * Builds text colours and turns them into QColor. A named colour is looked up by its name in one
 * constant table, both for its registered string and for its light or dark form, while an explicit
 * colour carries its own components and ignores the appearance.
 */
#include "common/TextColor.h"

#include <array>

namespace {

struct AdaptiveInk {
    TextColor::Name name;
    const char* registered;
    double darkWhiteAlpha;
    double lightBlackAlpha;
};

// The rows must stand in the order of TextColor::Name, because inkFor() uses the enum value as the
// index; a new name needs its row at the same place.
constexpr std::array<AdaptiveInk, 3> kAdaptiveInks { {
    { TextColor::Name::Ink, "SkylatchInk", 0.92, 0.85 },
    { TextColor::Name::DoneInk, "SkylatchDoneInk", 0.42, 0.40 },
    { TextColor::Name::CodeBackground, "SkylatchCodeBackground", 0.12, 0.07 },
} };

const AdaptiveInk& inkFor(TextColor::Name name)
{
    return kAdaptiveInks.at(static_cast<std::size_t>(name));
}

} // namespace

TextColor TextColor::named(Name name)
{
    TextColor color;
    color.m_named = true;
    color.m_name = name;
    // Red, green and blue stay 0, so Ink reports black at 0.85, the same as its light form in the
    // table.
    color.m_alpha = inkFor(name).lightBlackAlpha;
    return color;
}

TextColor TextColor::rgba(double red, double green, double blue, double alpha)
{
    TextColor color;
    color.m_red = red;
    color.m_green = green;
    color.m_blue = blue;
    color.m_alpha = alpha;
    return color;
}

TextColor TextColor::fromQColor(const QColor& color)
{
    // A colour held as HSV or another model is converted first, so the components read below are
    // RGB.
    const QColor rgb = color.toRgb();
    return rgba(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

QString TextColor::registeredName() const
{
    return m_named ? QString::fromLatin1(inkFor(m_name).registered) : QString();
}

bool TextColor::nameFromRegistered(const QString& registered, Name* name)
{
    // The match is exact, including case; without one, *name keeps what it held.
    for (const AdaptiveInk& ink : kAdaptiveInks) {
        if (registered == QLatin1String(ink.registered)) {
            *name = ink.name;
            return true;
        }
    }
    return false;
}

QColor TextColor::resolved(Appearance appearance) const
{
    if (!m_named)
        return QColor::fromRgbF(float(m_red), float(m_green), float(m_blue), float(m_alpha));
    const AdaptiveInk& ink = inkFor(m_name);
    return isDarkAppearance(appearance) ? QColor::fromRgbF(1, 1, 1, float(ink.darkWhiteAlpha))
                                        : QColor::fromRgbF(0, 0, 0, float(ink.lightBlackAlpha));
}
