#pragma once

#include "images/FloatingImageModel.h"
#include "images/FloatingImageRules.h"
#include "images/ImageWindow.h"
#include "images/LiveCapture.h"
#include "images/widgets/ClickThroughTip.h"

#include <QWidget>

#include <memory>
#include <optional>

class Clock;
class MoveGate;
class FloatingImageStore;
class FloatingImageView;

// A pinned image's window: frameless, on every workspace, above other
// windows, never in the taskbar. It carries out the view's actions and
// tells the shell what happened through its signals.
class FloatingImagePanel final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        Clock* clock = nullptr;
        LiveCapture::StreamFactory streams;
        // Outlives the panel. Unset: a tip never shown that asks with a
        // message box.
        ClickThroughTip* clickThroughTip = nullptr;
        // Whether a compositing manager runs. Unset: the X server is asked.
        std::optional<bool> compositing;
        // Says when moves by the system leave the saved frame alone. None:
        // every move counts.
        const MoveGate* moves = nullptr;
    };

    // `contentRect`: global points, y up.
    FloatingImagePanel(std::unique_ptr<FloatingImageModel> model, FloatingImageStore& store,
        const QRectF& contentRect, Services services);
    ~FloatingImagePanel() override;

    FloatingImageModel& model() const { return *m_model; }
    FloatingImageView& view() const { return *m_view; }
    LiveCapture& live() const { return *m_live; }
    // The window's frame, y-up.
    QRectF windowFrame() const;
    void setWindowFrame(const QRectF& frame);

    // A toolbar button of the view.
    void run(FloatingImageRules::Action action);
    void toggleLive();
    void cycleOpacity();
    void enableClickThrough();
    void toggleLock();
    void copyImage();
    void resetSize();
    void applyLock();
    // The window takes no mouse events while `through`; stays where it is.
    void applyClickThrough();
    // The latest live frame becomes the still and its PNG, if there is one.
    void refreshStill();
    // Stops a running or starting stream without any notice following.
    void stopStream();
    // A compositing manager started or stopped: the image's opacity and the
    // rounded mask follow.
    void setCompositing(bool compositing);
    bool isCompositing() const { return m_compositing; }

Q_SIGNALS:
    void changed();
    void removed();
    // The one-time click-through tip has just been shown.
    void clickThroughTipSeen();
    // The live view could not start; the shell tells the user.
    void liveViewFailed(const QString& error);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void liveStarted();
    void liveFailed(const QString& error);
    void showLiveFrame(const QImage& frame);
    void liveDidStop();
    void writeFrameIfNeeded();
    void updateMask();
    void applyHints();

    std::unique_ptr<FloatingImageModel> m_model;
    FloatingImageStore& m_store;
    Services m_services;
    LiveCapture* m_live;
    FloatingImageView* m_view;
    bool m_placing = true;
    bool m_hintsWritten = false;
    bool m_compositing = true;
};

// The shell's handle on a pinned image's window.
class FloatingImagePanelWindow final : public ImageWindow {
    Q_OBJECT
public:
    FloatingImagePanelWindow(std::unique_ptr<FloatingImageModel> model, FloatingImageStore& store,
        const QRectF& contentRect, FloatingImagePanel::Services services, QObject* parent);
    ~FloatingImagePanelWindow() override;

    FloatingImagePanel& panel() const { return *m_panel; }

    FloatingImageModel& model() const override;
    void setClickThrough(bool through) override;
    void showInactive() override;
    void hideWindow() override;
    void placeFrame(const QRectF& frame) override;
    void closeWindow() override;
    void freezeForQuit() override;

private:
    std::unique_ptr<FloatingImagePanel> m_panel;
};
