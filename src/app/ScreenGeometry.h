#pragma once

#include <QList>
#include <QRect>
#include <QRectF>

#include <optional>

// The screens as the note shell reasons about them: global points with the
// origin at the lower left of the main screen and y growing upwards. This is
// the one place where those frames meet Qt's top-left screen coordinates.
class ScreenGeometry {
public:
    struct Screen {
        QRectF frame; // whole screen, y-up
        QRectF visibleFrame; // without panels and docks, y-up
        friend bool operator==(const Screen&, const Screen&) = default;
    };

    // No screen at all: conversions flip around a 900-pt high main screen.
    ScreenGeometry() = default;
    // Frames in Qt's order and top-left coordinates; `primaryIndex` is the
    // main screen among them, or -1 for none.
    ScreenGeometry(
        const QList<QRect>& qtFrames, const QList<QRect>& qtVisibleFrames, int primaryIndex);

    const QList<Screen>& screens() const { return m_screens; }
    std::optional<Screen> mainScreen() const;
    // The main screen's visible frame, or (0, 0, 1440, 900) without one.
    QRectF mainVisibleFrame() const;
    // The visible frame of the screen a window with frame `frame` is on (the
    // one it overlaps most), if it overlaps any.
    std::optional<QRectF> visibleFrameOfScreenFor(const QRectF& frame) const;

    QRectF toQt(const QRectF& yUp) const;
    QRectF fromQt(const QRectF& topLeft) const;

    static QRectF fallbackVisibleFrame() { return { 0, 0, 1440, 900 }; }

private:
    QList<Screen> m_screens;
    int m_mainIndex = -1;
    // Qt's y of the main screen's bottom edge: y-up 0.
    double m_flip = 900;
};
