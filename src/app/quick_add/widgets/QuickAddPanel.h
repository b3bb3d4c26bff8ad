#pragma once

#include "app/quick_add/QuickAddWindow.h"

#include <QWidget>

class ActiveWindow;
class QuickAddController;
class QuickAddView;

// The Quick Add window: frameless, above other windows (level 4), on every
// workspace, out of the taskbar. Unlike a note it takes the keyboard when
// shown: X11 sends keys only to the focused window.
class QuickAddPanel final : public QWidget, public QuickAddWindow {
    Q_OBJECT
public:
    QuickAddPanel(QuickAddController& controller, ActiveWindow* activeWindow);

    QuickAddView& view() const { return *m_view; }

    bool isShown() const override;
    void present() override;
    void hideWindow() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void requestKeyboard();
    void followHeight();
    void applyMask();

    QuickAddController& m_controller;
    ActiveWindow* m_activeWindow;
    QuickAddView* m_view;
    bool m_hintsWritten = false;
    int m_activationTries = 0;
    static constexpr int kActivationTries = 60;
    static constexpr int kActivationRetryMs = 50;
};
