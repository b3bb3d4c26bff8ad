/*
 * Declares the shell's handle on one note window. It owns the panel and exposes it twice: through
 * the NoteWindow overrides for the shell, and directly through panel() for code that needs the
 * widget itself.
 */
#pragma once

#include "app/NoteWindow.h"
#include "note_window/widgets/NotePanel.h"

#include <memory>

class QPropertyAnimation;

// A note's floating panel as the shell sees it.
class NotePanelWindow final : public NoteWindow {
    Q_OBJECT
public:
    NotePanelWindow(std::unique_ptr<NoteModel> model, const QRectF& frame,
        NotePanel::Services services, QObject* parent);
    ~NotePanelWindow() override;

    // Valid only as long as this window lives, as the panel is destroyed with it.
    NotePanel& panel() const { return *m_panel; }

    NoteModel& model() const override;
    NoteWindowEvents& events() const override;
    QRectF frame() const override;
    void applyHideAllFromCapture(bool hideAll) override;
    void showActive() override;
    void showInactive() override;
    [[nodiscard]] bool tearOffPage() override;
    void setPeelAway(const std::optional<QDateTime>& date) override;
    void peelAway() override;
    void dismissColorFan() override;
    bool isShown() const override;
    bool isActive() const override;
    void hideWindow() override;
    bool isUnderPointer() const override;
    QList<QRectF> childWindowFrames() const override;
    bool isFaded() const override;
    void setFaded(bool faded) override;
    void relock() override;
    void placeFrame(const QRectF& frame) override;
    void animateFrame(const QRectF& frame) override;

private:
    std::unique_ptr<NotePanel> m_panel;
    // Null until the first animated move. The panel owns it as a child object, so it must not be
    // deleted here.
    QPropertyAnimation* m_move = nullptr;
};
