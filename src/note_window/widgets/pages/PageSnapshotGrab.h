#pragma once

#include "note_window/pages/PageOperations.h"

class QWidget;

// The text and images of `area` alone, on a transparent background, placed
// in `window`'s coordinates: the turning sheet and the peel-off draw it over
// their own paper, so no background of the editor may come with it.
PageSnapshot grabPageSnapshot(QWidget& area, const QWidget& window);
