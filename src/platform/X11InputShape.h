#pragma once

class QWindow;

// Click-through for one of our windows: an empty input region (XFixes, the
// input kind of the Shape extension) lets every click, drag and hover reach
// whatever lies below, while the window stays mapped where it is. Clearing
// the region gives the window its whole area back. Without an X11 connection
// or the extension nothing happens and false is returned.
namespace X11InputShape {

bool setClickThrough(QWindow& window, bool through);
// True when the window's input region is empty now (asks the server).
bool isClickThrough(QWindow& window);

} // namespace X11InputShape
