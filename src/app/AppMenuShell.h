#pragma once

#include "app/NoteLayout.h"
#include "note_window/menu/NoteMenuShell.h"

#include <QObject>

struct ShellState;

// The note menu's way to the shell: it reads the layout and asks for a new
// one, or for every note to follow its bound application, through signals
// the delegate connects.
class AppMenuShell final : public QObject, public NoteMenuShell {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppMenuShell)
public:
    explicit AppMenuShell(const ShellState& state, QObject* parent = nullptr)
        : QObject(parent), m_state(state)
    { }

    int currentLayout() const override;
    bool canSetLayout() const override { return true; }
    void setLayout(int layout) override { Q_EMIT layoutRequested(NoteLayout(layout)); }
    void updateLinkedAppVisibility() override { Q_EMIT linkedAppsChanged(); }

Q_SIGNALS:
    void layoutRequested(NoteLayout layout);
    // A note's bound application changed.
    void linkedAppsChanged();

private:
    const ShellState& m_state;
};
