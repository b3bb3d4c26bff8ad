#pragma once

#include "app/NoteLayout.h"
#include "notes/LinkedApp.h"

#include <QDateTime>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

// The program-wide state the shell keeps. The delegate holds it; each field
// has one writer, named beside it, and every other unit only reads it.
struct ShellState {
    // AppDelegate: true from the end of the quit sequence on; never reset.
    bool isTerminating = false;
    // Watching, from here to lastActive.
    bool hideFromCapture = false;
    bool notesHidden = false;
    bool fadeWhenIdle = true;
    // Whether the program starts at login, as the login item reports it.
    bool opensAtLogin = false;
    // The desktop-file id of the application in front, if known.
    std::optional<QString> frontDesktopId;
    // When each open note last counted as active.
    QHash<QUuid, QDateTime> lastActive;
    // NoteLayouts, both.
    NoteLayout layout = NoteLayout::Free;
    // Frames remembered when leaving the free layout.
    QHash<QUuid, QRectF> freeFrames;

    // A note bound to an application shows only while that one is in front.
    bool shows(const std::optional<LinkedApp>& linked) const
    {
        return !linked || (frontDesktopId && *frontDesktopId == linked->desktopId);
    }
};
