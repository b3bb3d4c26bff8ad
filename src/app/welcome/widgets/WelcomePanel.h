#pragma once

#include "app/welcome/WelcomeWindow.h"

#include <QWidget>

class WelcomeSettings;
class WelcomeView;

// The tour's window: 580 x 560 where the screen holds it, closable, neither resized nor minimised,
// above other windows and on every workspace, dragged by its background.
class WelcomePanel final : public QWidget, public WelcomeWindow {
    Q_OBJECT
public:
    WelcomePanel(WelcomeSettings& settings, bool captureAllowed);

    static constexpr int kWidth = 580;
    static constexpr int kHeight = 560;
    // Room left above the window for a window manager's title bar.
    static constexpr int kTitleBarAllowance = 32;

    WelcomeView& view() const { return *m_view; }

    bool isShown() const override;
    void present() override;
    void close() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    WelcomeView* m_view;
};
