#pragma once

#include "app/NoteLayout.h"

#include <QDateTime>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

// The program-wide state the shell keeps. The delegate owns it; the units it
// owns read it (and keep the parts that are theirs) through a reference.
struct ShellState {
    // True from the end of the quit sequence on; never reset.
    bool isTerminating = false;
    bool hideFromCapture = false;
    bool notesHidden = false;
    bool fadeWhenIdle = true;
    // Whether the program starts at login, as the login item reports it.
    bool opensAtLogin = false;
    // The desktop-file id of the application in front, if known.
    std::optional<QString> frontDesktopId;
    // When each open note last counted as active.
    QHash<QUuid, QDateTime> lastActive;
    NoteLayout layout = NoteLayout::Free;
    // Frames remembered when leaving the free layout.
    QHash<QUuid, QRectF> freeFrames;
};
