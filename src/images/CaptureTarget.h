#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

// What a capture records: one window of another program, or an area of one
// display without this program's own windows.
struct CaptureTarget {
    enum class Kind { OneWindow, DisplayArea };
    struct Filter {
        Kind kind = Kind::DisplayArea;
        // The window system's id of the window's outermost frame (Window).
        quint32 window = 0;
        // The window's frame (Window) or the display's frame (Display) in
        // top-left global points, where it was when the target was chosen.
        QRectF frame;
        friend bool operator==(const Filter&, const Filter&) = default;
    };

    Filter filter;
    // Points, relative to the window's or display's top-left corner.
    QRectF sourceRect;
    double scale = 1;
    std::optional<QString> name;

    friend bool operator==(const CaptureTarget&, const CaptureTarget&) = default;
};

// Settings shared by stills and live streams.
struct StreamConfiguration {
    QRectF sourceRect;
    QSize pixelSize; // each side at least 1
    bool showsCursor = false;
    double minimumFrameInterval = 1.0 / 15;
    int queueDepth = 3;

    static StreamConfiguration forTarget(const CaptureTarget& target);
    friend bool operator==(const StreamConfiguration&, const StreamConfiguration&) = default;
};
