/*
 * Translates font designs to and from the names stored in the font design mark, using one table
 * for both directions so that they cannot drift apart.
 */
#include "richtext/rtf/RtfMarks.h"

#include <array>
#include <utility>

namespace RtfMarks {

namespace {

using Design = FontDescriptor::Design;

// These names end up in written documents; renaming one makes existing marks unreadable.
constexpr std::array<std::pair<Design, const char*>, 5> kDesignNames { {
    { Design::System, "system" },
    { Design::Rounded, "rounded" },
    { Design::Serif, "serif" },
    { Design::Monospaced, "monospaced" },
    { Design::Named, "named" },
} };

} // namespace

QByteArray designName(Design design)
{
    for (const auto& [value, name] : kDesignNames) {
        if (value == design) return QByteArray(name);
    }
    return QByteArray("system");
}

std::optional<Design> designFromName(QByteArrayView name)
{
    for (const auto& [value, text] : kDesignNames) {
        if (name == QByteArrayView(text)) return value;
    }
    return std::nullopt;
}

} // namespace RtfMarks
