#pragma once

#include "app/NoteLayout.h"
#include "app/ScreenGeometry.h"

#include <QObject>

#include <functional>

class Config;
class NoteLifecycle;
class Watching;
struct ShellState;

// Arranges all open notes free, in a stack or in a grid, and remembers
// where they were when the free layout is left.
class NoteLayouts final : public QObject {
    Q_OBJECT
public:
    NoteLayouts(NoteLifecycle& notes, Watching& watching, ShellState& state, Config& settings,
        std::function<ScreenGeometry()> screens);

    void setLayout(NoteLayout target);
    void saveFreeFrames();

Q_SIGNALS:
    void changed();

private:
    NoteLifecycle& m_notes;
    Watching& m_watching;
    ShellState& m_state;
    Config& m_settings;
    std::function<ScreenGeometry()> m_screens;
};
