#pragma once

#include <QObject>
#include <QRectF>

class FloatingImageModel;

// What the shell needs of one pinned image's window. The window owns its
// model; the shell owns the window (as its Qt parent) while it is pinned.
class ImageWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual FloatingImageModel& model() const = 0;
    // The menu's switch: no tip, the window lets clicks through exactly
    // when `through`, then `changed`.
    virtual void setClickThrough(bool through) = 0;
    // In front without taking the keyboard from anyone.
    virtual void showInactive() = 0;
    // Off the screen until ordered front again.
    virtual void hideWindow() = 0;
    // Moves the window to `frame` (global points, y up) as the system does:
    // the saved frame follows only if moves are not being ignored.
    virtual void placeFrame(const QRectF& frame) = 0;
    // Closes the window as the user would; `removed` follows.
    virtual void closeWindow() = 0;
    // At quit: a live image's last frame becomes its still and PNG, and its
    // stream stops; the live flags stay as they are.
    virtual void freezeForQuit() = 0;

Q_SIGNALS:
    // Something that is saved changed.
    void changed();
    // The window is closing.
    void removed();
};
