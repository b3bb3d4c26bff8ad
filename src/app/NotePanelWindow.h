/*
 * Declares the window object that owns a note's panel and answers the shell by passing its calls
 * on.
 */
#pragma once

#include "app/NoteWindow.h"

#include <memory>
#include <optional>

class Authenticator;
class NotePanel;

// A note's floating panel as the shell sees it.
class NotePanelWindow final : public NoteWindow {
    Q_OBJECT
public:
    NotePanelWindow(std::unique_ptr<NoteModel> model, const QRectF& frame,
        Authenticator* authenticator, QObject* parent,
        std::optional<bool> compositing = std::nullopt);
    ~NotePanelWindow() override;

    NotePanel& panel() const { return *m_panel; }

    NoteModel& model() const override;
    QRectF frame() const override;
    void applyHideAllFromCapture(bool hideAll) override;
    void showAsKey() override;
    void orderFrontInactive() override;
    bool tearOffPage() override;

private:
    // Sole owner: the panel goes with this window, so a reference from panel() must not be kept
    // longer.
    std::unique_ptr<NotePanel> m_panel;
};
