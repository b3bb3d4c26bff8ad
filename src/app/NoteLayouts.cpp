/*
 * Switches all open notes between layouts and keeps the shell state and the settings in step. A
 * switch first asks for hidden notes to come back, then records the free frames if the free layout
 * is being left, and only then moves the windows. The new layout is recorded last, so the steps
 * before it can still compare with the old one.
 */
#include "app/NoteLayouts.h"

#include "app/Config.h"
#include "app/LayoutFrames.h"
#include "app/NoteLifecycle.h"
#include "app/ScreenSource.h"
#include "app/ShellState.h"
#include "notes/NoteModel.h"

NoteLayouts::NoteLayouts(
    const NoteLifecycle& notes, ShellState& state, Config& settings, const ScreenSource& screens)
    : m_notes(notes), m_state(state), m_settings(settings), m_screens(screens)
{
    // Only the remembered state is loaded here; no window is moved.
    m_state.layout = m_settings.layout();
    m_state.freeFrames = m_settings.freeFrames();
}

void NoteLayouts::saveFreeFrames()
{
    m_settings.setFreeFrames(m_state.freeFrames);
}

void NoteLayouts::setLayout(NoteLayout target)
{
    // One list serves the whole switch, so index i means the same window when sizes are gathered
    // and when frames are handed out.
    const QList<NoteWindow*> panels = m_notes.panels();
    if (m_state.notesHidden) Q_EMIT hiddenNotesNeeded();
    const NoteLayout current = m_state.layout;
    // Going from stack to grid skips this, or the arranged positions would overwrite the user's
    // own.
    if (target != NoteLayout::Free && current == NoteLayout::Free) {
        // Replaced whole: notes closed since the last time drop out now.
        QHash<QUuid, QRectF> frames;
        for (const NoteWindow* window : panels)
            frames.insert(window->model().id(), window->frame());
        m_state.freeFrames = frames;
        saveFreeFrames();
    }
    // Only free to free ends here. Choosing the stack or grid again arranges anew, which takes in
    // notes opened since.
    if (target == NoteLayout::Free && current == NoteLayout::Free) return;

    const QRectF visible = m_screens.screens().mainVisibleFrame();
    switch (target) {
    case NoteLayout::Free:
        for (NoteWindow* window : panels) {
            // Notes made since the free layout was left stay where they are.
            const auto frame = m_state.freeFrames.constFind(window->model().id());
            if (frame != m_state.freeFrames.cend()) window->animateFrame(*frame);
        }
        break;
    case NoteLayout::Stack: {
        QList<QSizeF> sizes;
        for (const NoteWindow* window : panels)
            sizes.append(window->frame().size());
        const QList<QRectF> frames = LayoutFrames::stack(visible, sizes);
        for (qsizetype i = 0; i < panels.size(); ++i)
            panels[i]->animateFrame(frames[i]);
        // The last opened note ends on top.
        for (NoteWindow* window : panels)
            window->showInactive();
        break;
    }
    case NoteLayout::Grid: {
        QList<bool> collapsed;
        for (const NoteWindow* window : panels)
            collapsed.append(window->model().isCollapsed());
        const QList<QRectF> frames = LayoutFrames::grid(visible, collapsed);
        for (qsizetype i = 0; i < panels.size(); ++i)
            panels[i]->animateFrame(frames[i]);
        break;
    }
    }
    // Set before changed() goes out, so listeners reading the state find the new layout; the
    // settings are written after them.
    m_state.layout = target;
    Q_EMIT changed();
    m_settings.setLayout(target);
}
