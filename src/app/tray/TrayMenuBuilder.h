#pragma once

#include "app/NoteLayout.h"
#include "app/NoteSummary.h"
#include "app/tray/TrayMenuRow.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <set>

class AppDelegate;
class QDateTime;

// A pinned image as the menu lists it.
struct TrayImage {
    QUuid id;
    QString title;
    bool clickThrough = false;
};

// A deleted note as the menu lists it.
struct TrayDeletedNote {
    QUuid id;
    QString title;
    QString deletedAgo;
};

// Everything the tray menu shows, read from the shell in one go.
struct TrayMenuState {
    QList<NoteSummary> notes;
    QList<TrayImage> images;
    QList<TrayDeletedNote> deleted;
    bool notesHidden = false;
    NoteLayout layout = NoteLayout::Free;
    bool fadeWhenIdle = true;
    bool hideFromCapture = false;
    bool automaticChecks = false;
    bool canCheckForUpdates = false;
    bool opensAtLogin = false;
    // False where the session cannot keep windows out of captures (X11).
    bool canHideFromCapture = false;
    // Commands the shell can carry out; rows of the others are shown
    // disabled until their operation exists.
    std::set<TrayCommand> available;

    static TrayMenuState from(AppDelegate& app, const QDateTime& now);
};

// Builds the tray menu's rows from the shell's state. Holds nothing between
// builds: the same state always gives the same rows.
namespace TrayMenuBuilder {

QList<TrayMenuRow> rows(const TrayMenuState& state);

// The commands the shell carries out today.
std::set<TrayCommand> availableCommands();

// A title from outside as a menu shows it as typed: "&" doubled so it makes
// no accelerator, tabs and line breaks as spaces (a tab would start the
// shortcut column), and shortened in the middle to `maxLength` characters.
QString menuTitle(const QString& title, int maxLength = 48);

} // namespace TrayMenuBuilder
