#pragma once

#include "richtext/RichText.h"

#include <QObject>
#include <QString>

// What one note's window tells the shell. Declared here once: the note
// panel emits them, and the shell (or a test's stand-in window) connects to
// the object its window hands out.
class NoteWindowEvents final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteWindowEvents)
public:
    explicit NoteWindowEvents(QObject* parent = nullptr) : QObject(parent) { }

Q_SIGNALS:
    // A user move or resize, or a frame the program gave the window, was
    // written into the model's frame.
    void frameChangedByUser();
    void activated();
    // The pointer came or went, the window took or lost the keyboard,
    // showed or hid, or opened its colour fan: whether an idle note can
    // fade, come back or lock again may have changed.
    void idleStateChanged();
    void duplicateRequested();
    // The window closed for good (the delete was confirmed or not needed).
    void closed();
    // A peel-away closed the note; `title` is its title when it began.
    void peeledAway(const QString& title);
    // The page shown was torn off; the shell opens a note holding it.
    void pageTornOff(const RichText& page);
};
