#pragma once

#include "note_window/menu/NoteMenuShell.h"

class AppDelegate;

// The note menu's way to the shell: the delegate's layout and, once the
// shell has them, its layout operation and application binding.
class AppMenuShell final : public NoteMenuShell {
public:
    explicit AppMenuShell(AppDelegate& delegate) : m_delegate(delegate) { }

    int currentLayout() const override;
    bool canSetLayout() const override { return true; }
    void setLayout(int layout) override;
    void updateLinkedAppVisibility() override;

private:
    AppDelegate& m_delegate;
};
