#pragma once

#include "note_window/menu/NoteMenuShell.h"

class AppDelegate;

// The note menu's way to the shell: the delegate's layout and, once the
// shell has them, its layout operation and application binding.
class AppMenuShell final : public NoteMenuShell {
public:
    explicit AppMenuShell(AppDelegate& delegate) : m_delegate(delegate) { }

    int currentLayout() const override;
    // The shell cannot arrange notes yet: the Layout rows show disabled.
    bool canSetLayout() const override { return false; }
    void setLayout(int layout) override;
    void updateLinkedAppVisibility() override;

private:
    AppDelegate& m_delegate;
};
