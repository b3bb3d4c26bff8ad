/*
 * Carries out automation requests on the shell's open notes and reports a refusal as a value.
 * Arguments are checked before readiness, so a malformed id is reported as such even during
 * launch. The calls on one existing note share findPanel(), and the window it returns is used at
 * once and not kept. addNote() is the one action that can finish later, through its callback.
 */
#include "app/automation/NoteAutomation.h"

#include "app/AppDelegate.h"
#include "app/automation/AutomationArguments.h"
#include "common/Clock.h"
#include "notes/NoteModel.h"

NoteAutomation::NoteAutomation(AppDelegate& shell, const Clock& clock)
    : m_shell(shell), m_clock(clock)
{ }

bool NoteAutomation::isReady() const
{
    // Notes made while quitting would never be saved.
    return m_shell.hasFinishedLaunching() && !m_shell.isTerminating();
}

// Gives the first window whose model has the id. The id is parsed once, before the loop, and
// std::get on it cannot throw because the error case has already returned.
std::variant<NoteWindow*, AutomationError> NoteAutomation::findPanel(const QString& noteId) const
{
    const std::variant<QUuid, AutomationError> id = AutomationArguments::noteId(noteId);
    if (const auto* error = std::get_if<AutomationError>(&id)) return *error;
    if (!isReady()) return AutomationError::notReady();
    for (NoteWindow* window : m_shell.notes().panels()) {
        if (window->model().id() == std::get<QUuid>(id)) return window;
    }
    return AutomationError::notFound();
}

NoteAutomation::Outcome NoteAutomation::addNote(
    const QString& text, std::function<void(const Outcome&)> opened)
{
    // A refusal from here or the next line returns without ever calling `opened`, so the caller
    // must report it itself.
    if (Outcome error = AutomationArguments::checkText(text)) return error;
    if (!isReady()) return AutomationError::notReady();
    NoteLifecycle::Created created;
    if (opened) {
        // Turns the lifecycle's yes or no into an Outcome: true becomes nullopt, false the
        // dropped-at-quit error. With no `opened`, `created` stays empty.
        created = [opened = std::move(opened)](bool made) {
            opened(made ? Outcome() : Outcome(AutomationError::droppedAtQuit()));
        };
    }
    m_shell.notes().createNote(text, false, std::move(created));
    return std::nullopt;
}

NoteAutomation::Outcome NoteAutomation::addPage(const QString& noteId, const QString& text)
{
    if (Outcome error = AutomationArguments::checkText(text)) return error;
    std::variant<NoteWindow*, AutomationError> panel = findPanel(noteId);
    if (auto* error = std::get_if<AutomationError>(&panel)) return std::move(*error);
    std::get<NoteWindow*>(panel)->model().addPage(text);
    return std::nullopt;
}

NoteAutomation::Outcome NoteAutomation::tearOffPage(const QString& noteId)
{
    std::variant<NoteWindow*, AutomationError> panel = findPanel(noteId);
    if (auto* error = std::get_if<AutomationError>(&panel)) return std::move(*error);
    // The window decides whether the page can go; its refusal is the only failure left once the
    // note is found.
    if (!std::get<NoteWindow*>(panel)->tearOffPage()) return AutomationError::cannotTearOff();
    return std::nullopt;
}

NoteAutomation::Outcome NoteAutomation::setPeelAwayTimer(const QString& noteId, qint64 minutes)
{
    // Runs before the multiplication below, so only minutes that passed the check are turned into
    // seconds.
    if (Outcome error = AutomationArguments::checkMinutes(minutes)) return error;
    std::variant<NoteWindow*, AutomationError> panel = findPanel(noteId);
    if (auto* error = std::get_if<AutomationError>(&panel)) return std::move(*error);
    // Stores a moment, not a duration: 90 minutes set at 10:00 is 90 * 60 = 5400 seconds, so
    // 11:30.
    std::get<NoteWindow*>(panel)->setPeelAway(m_clock.now().addSecs(minutes * 60));
    return std::nullopt;
}

NoteAutomation::Entities NoteAutomation::listNotes() const
{
    if (!isReady()) return AutomationError::notReady();
    return NoteEntityQuery::allNoteEntities(m_shell);
}

NoteAutomation::Entities NoteAutomation::getNotes(const QStringList& noteIds) const
{
    std::variant<QList<QUuid>, AutomationError> ids = AutomationArguments::noteIds(noteIds);
    if (auto* error = std::get_if<AutomationError>(&ids)) return std::move(*error);
    if (!isReady()) return AutomationError::notReady();
    // An id that failed parsing has already ended the call, while a well-formed id without an open
    // note is just left out of the list.
    return NoteEntityQuery::entities(
        NoteEntityQuery::allNoteEntities(m_shell), std::get<QList<QUuid>>(ids));
}
