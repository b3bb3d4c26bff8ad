#pragma once

#include "common/Clock.h"

#include <QList>
#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class SelectionOverlayWindow;

// Lets the user drag out a rectangle on any display. Reports it in global
// points with the origin at the lower left of the primary screen (y up), or
// nothing when cancelled, 0.15 s after the overlays are gone so a capture
// that follows does not see them.
class RegionPicker final : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QRectF>)>;

    explicit RegionPicker(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~RegionPicker() override;

    // Ignored while a pick runs: the running pick keeps its own completion.
    void begin(Completion completion);
    void finish(std::optional<QRectF> frame);

    bool isPicking() const { return !m_overlays.isEmpty(); }
    const QList<SelectionOverlayWindow*>& overlays() const { return m_overlays; }

    static constexpr double kFinishDelay = 0.15;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void viewFinished(SelectionOverlayWindow* overlay, std::optional<QRect> selection);

    Clock& m_clock;
    QList<SelectionOverlayWindow*> m_overlays;
    Completion m_completion;
    std::unique_ptr<Clock::Timer> m_finishTimer;
};
