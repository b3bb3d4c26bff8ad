#pragma once

#include "app/automation/AutomationError.h"
#include "app/automation/NoteEntity.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class AppDelegate;
class Clock;
class NoteWindow;

// The automation actions on the running shell, with their arguments as
// they arrive from outside. Each call checks its arguments, then that the
// launch has finished, then finds the note, and only then acts: a call that
// fails changes nothing.
class NoteAutomation {
public:
    using Outcome = std::optional<AutomationError>; // nullopt: done
    using Entities = std::variant<QList<NoteEntity>, AutomationError>;

    NoteAutomation(AppDelegate& shell, const Clock& clock);

    // A new note from Markdown that does not take the keyboard. Nothing
    // when the text was taken; `opened` then tells once its note is open,
    // or that it was dropped by a quit before its turn came.
    Outcome addNote(const QString& text, std::function<void(const Outcome&)> opened = {});
    // A page after the last one, in its colour; the page shown stays.
    Outcome addPage(const QString& noteId, const QString& text);
    Outcome tearOffPage(const QString& noteId);
    // Replaces any time already set with now + `minutes`.
    Outcome setPeelAwayTimer(const QString& noteId, qint64 minutes);
    Entities listNotes() const;
    Entities getNotes(const QStringList& noteIds) const;

private:
    bool isReady() const;
    std::variant<NoteWindow*, AutomationError> findPanel(const QString& noteId) const;

    AppDelegate& m_shell;
    const Clock& m_clock;
};
