#pragma once

#include <QImage>
#include <QString>

#include <optional>

class QMimeData;

// What a paste, a drop or a middle-click offers, read once from the
// clipboard, the drag or the selection, so the decisions need no clipboard.
struct ClipboardContents {
    std::optional<QString> text;
    QImage image; // null when there is none

    // Text from "text/plain"; the image from image data, else from the first
    // local file among the URLs that reads as an image; URLs that give no
    // image are offered as their text.
    static ClipboardContents fromMimeData(const QMimeData& data);
    // The image in a local file, read whole (bounded, never blocking on a
    // FIFO or a device) and decoded from memory; null when it holds none.
    static QImage imageFromFile(const QString& path);
};
