#pragma once

#include "app/NoteLayout.h"

#include <QObject>

class Config;
class NoteLifecycle;
class ScreenSource;
struct ShellState;

// Arranges all open notes free, in a stack or in a grid, and remembers
// where they were when the free layout is left. It writes the shell state's
// layout and free frames.
class NoteLayouts final : public QObject {
    Q_OBJECT
public:
    NoteLayouts(const NoteLifecycle& notes, ShellState& state, Config& settings,
        const ScreenSource& screens);

    void setLayout(NoteLayout target);
    void saveFreeFrames();

Q_SIGNALS:
    void changed();
    // All notes are hidden and are about to be arranged: they come back first.
    void hiddenNotesNeeded();

private:
    const NoteLifecycle& m_notes;
    ShellState& m_state;
    Config& m_settings;
    const ScreenSource& m_screens;
};
