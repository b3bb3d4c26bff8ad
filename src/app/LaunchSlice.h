#pragma once

#include <QtGlobal>

// How much of a long notes file one turn of the event loop opens. Opening a
// window can wait on the X server while the window manager holds it, so a
// turn ends once it has used its time, keeping the program answering (the
// bus, a quit, a key) throughout the launch; at least one note opens per
// turn so the launch always moves on.
struct LaunchSlice {
    // Past this many windows a turn ends anyway: the window manager takes
    // them in bursts it can keep up with.
    qsizetype maxNotes = 50;
    qint64 budgetMs = 8;

    // Whether the turn opens another note after `opened` in `elapsedMs`.
    [[nodiscard]] bool continues(qsizetype opened, qint64 elapsedMs) const;
};
