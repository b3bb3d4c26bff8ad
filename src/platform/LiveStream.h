#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

// A stream of screen frames produced off the main thread. Its signals arrive
// on the thread the object lives on: `started` or `failed` once, then
// `frame` for each changed frame, then `ended` once if the source goes away.
// Destroying the object stops it; nothing is waited for and nothing more is
// delivered.
class LiveStream : public QObject {
    Q_OBJECT
public:
    struct Source {
        // The window whose pixels are read; 0 reads the root window.
        quint32 window = 0;
        // In the window's (or root window's) pixels.
        QRect pixelRect;
        double maximumFramesPerSecond = 15;
        // For the root window: windows of this process are left out of the
        // frames, and `backdrop` (pixelRect's size) shows where they were
        // and nothing else is.
        qint64 ownPid = 0;
        QImage backdrop;
    };

    using QObject::QObject;
    virtual void start(const Source& source) = 0;

Q_SIGNALS:
    void started();
    void failed(const QString& error);
    void frame(const QImage& image);
    void ended();
};
