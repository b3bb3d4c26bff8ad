#pragma once

#include <QImage>

// The program's own icon (desktop entry, About, notifications, window
// icons): the note glyph in ink on a rounded sheet of the default paper,
// inside the transparent margin icon themes leave around a square icon.
// The tray keeps the monochrome glyph, drawn edge to edge.
namespace ProgramIcon {

// The margin on each side of a `side`-pixel icon.
int margin(int side);

// A `side` x `side` icon, drawn at `ratio` device pixels per pixel.
QImage image(int side, double ratio = 1.0);

// The sizes an icon theme holds, smallest first.
inline constexpr int kThemeSizes[] = { 16, 22, 24, 32, 48, 64, 128, 256 };

} // namespace ProgramIcon
