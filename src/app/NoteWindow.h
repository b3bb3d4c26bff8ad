#pragma once

#include <QObject>
#include <QRectF>

#include <functional>

class NoteModel;

// What the shell needs of one note's window. The window owns its note; the
// shell owns the window (as its Qt parent) and keeps it in `panels`.
class NoteWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual NoteModel& model() const = 0;
    // The window's frame, y-up.
    virtual QRectF frame() const = 0;
    // Copies the program-wide capture setting and applies the sharing state.
    virtual void applyHideAllFromCapture(bool hideAll) = 0;
    // Key window in front, then the editor takes the keyboard on the next turn.
    virtual void showAsKey() = 0;
    // In front without taking the keyboard from anyone.
    virtual void orderFrontInactive() = 0;
    // Tears the page shown off into a note of its own; false when the note
    // refuses (locked, collapsed, turning a page, or the page is empty).
    virtual bool tearOffPage() = 0;
};

// The four ways a window reaches its owner; each holds the owner weakly.
struct NoteWindowCallbacks {
    std::function<void()> onFrameChange;
    std::function<void(NoteWindow*)> onBecomeKey;
    std::function<void(NoteWindow*)> onDuplicate;
    std::function<void(NoteWindow*)> onClose;
};
