#pragma once

// The light or dark look a note is drawn in (the dark paper takes Dark).
enum class Appearance { Light, Dark };

// The one test of a dark appearance; text colours, checkbox drawing and the
// chrome's control ink decide by it.
constexpr bool isDarkAppearance(Appearance appearance)
{
    return appearance == Appearance::Dark;
}
