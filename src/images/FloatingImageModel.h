#pragma once

#include "images/CaptureTarget.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

// The live state of one pinned image. The announced fields (opacity, lock,
// click-through, live, source closed) emit `changed` after each write, also
// when the value stays; the others change silently.
class FloatingImageModel final : public QObject {
    Q_OBJECT
public:
    struct Fields {
        QUuid id;
        double opacity = 1;
        bool isLocked = false;
        std::optional<QString> sourceName;
        std::optional<CaptureTarget> target;
        QImage still;
        QSizeF naturalSize;
    };

    // Click-through, live and source closed start false, the frame zero.
    explicit FloatingImageModel(Fields fields, QObject* parent = nullptr);

    QUuid id() const { return m_id; }
    double opacity() const { return m_opacity; }
    bool isLocked() const { return m_isLocked; }
    bool clickThrough() const { return m_clickThrough; }
    bool isLive() const { return m_isLive; }
    bool liveEnded() const { return m_liveEnded; }
    const std::optional<QString>& sourceName() const { return m_sourceName; }
    const std::optional<CaptureTarget>& target() const { return m_target; }
    const QImage& still() const { return m_still; }
    QSizeF naturalSize() const { return m_naturalSize; }
    // Global points, y up; zero until placed.
    QRectF frame() const { return m_frame; }

    void setOpacity(double opacity);
    void setLocked(bool locked);
    void setClickThrough(bool through);
    void setLive(bool live);
    void setLiveEnded(bool ended);
    void setTarget(std::optional<CaptureTarget> target) { m_target = std::move(target); }
    void setStill(const QImage& still) { m_still = still; }
    void setFrame(const QRectF& frame) { m_frame = frame; }

Q_SIGNALS:
    void changed();

private:
    const QUuid m_id;
    double m_opacity;
    bool m_isLocked;
    bool m_clickThrough = false;
    bool m_isLive = false;
    bool m_liveEnded = false;
    const std::optional<QString> m_sourceName;
    std::optional<CaptureTarget> m_target;
    QImage m_still;
    const QSizeF m_naturalSize;
    QRectF m_frame;
};
