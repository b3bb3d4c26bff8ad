#pragma once

#include <QIcon>
#include <QImage>

// The tray's picture: the note glyph, 18 × 18 points, in black for a light
// tray or white for a dark one, with pixmaps for scaled trays.
namespace TrayIconImage {

QImage glyph(int pixels, bool darkTray);
QIcon icon(bool darkTray);

} // namespace TrayIconImage
