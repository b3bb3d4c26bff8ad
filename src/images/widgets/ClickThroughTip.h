#pragma once

class QWidget;

// The one-time tip before a pinned image first lets clicks through. This
// base was never shown and asks with a message box; the shell's subclass
// reads whether it was shown from the settings.
class ClickThroughTip {
public:
    virtual ~ClickThroughTip() = default;

    // Whether the tip was shown before, by any window.
    [[nodiscard]] virtual bool wasShown() const { return false; }
    // Asks the tip's question over `parent`; true for "Turn On".
    [[nodiscard]] virtual bool confirm(QWidget& parent);
};
