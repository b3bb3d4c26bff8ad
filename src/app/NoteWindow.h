#pragma once

#include "note_window/NoteWindowEvents.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QRectF>

#include <optional>

class NoteModel;

// What the shell needs of one note's window. The window owns its note; the
// shell owns the window (as its Qt parent) and keeps it in `panels`.
class NoteWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual NoteModel& model() const = 0;
    // What the window tells the shell, owned by the window: connections to
    // it end with the window.
    virtual NoteWindowEvents& events() const = 0;
    // The window's frame, y-up.
    virtual QRectF frame() const = 0;
    // Copies the program-wide capture setting and applies the sharing state.
    virtual void applyHideAllFromCapture(bool hideAll) = 0;
    // Key window in front, then the editor takes the keyboard on the next turn.
    virtual void showActive() = 0;
    // In front without taking the keyboard from anyone.
    virtual void showInactive() = 0;
    // Tears the page shown off into a note of its own; false when the note
    // refuses (locked, collapsed, turning a page, or the page is empty).
    [[nodiscard]] virtual bool tearOffPage() = 0;
    // Sets or clears the note's peel-away time.
    virtual void setPeelAway(const std::optional<QDateTime>& date) = 0;
    // The time has come: the note leaves the screen, closes and reports
    // peeledAway().
    virtual void peelAway() = 0;
    virtual void dismissColorFan() = 0;

    // Shown on screen (not ordered out).
    virtual bool isShown() const = 0;
    // The window with the keyboard.
    virtual bool isActive() const = 0;
    // Off the screen; the note stays open.
    virtual void hideWindow() = 0;
    // The pointer is inside the window, as its enter and leave events tell:
    // known without asking the window system.
    virtual bool isUnderPointer() const = 0;
    // Frames of the window's shown child windows (its colour fan), y-up.
    virtual QList<QRectF> childWindowFrames() const = 0;
    // The idle fade: whether it is applied, and running it either way.
    virtual bool isFaded() const = 0;
    virtual void setFaded(bool faded) = 0;
    // Covers an unlocked note's text again, as "Lock Now" does.
    virtual void relock() = 0;
    // Moves the window as the program itself: the note keeps the new frame
    // even while moves are ignored.
    virtual void placeFrame(const QRectF& frame) = 0;
    // Moves the window over 0.3 s; the window reports the move as any other.
    virtual void animateFrame(const QRectF& frame) = 0;
};
