/*
 * Answers D-Bus calls by passing them to NoteAutomation and turning its errors into named error
 * replies. The constructor sets up the types and the adaptor, after which registerOn() exports the
 * object. Most slots reply as they return, through one of the two answer() overloads. AddNote
 * instead holds its reply until the note is open or dropped.
 */
#include "app/automation/NotesService.h"

#include "app/automation/AutomationLog.h"

#include "notesadaptor.h"

NotesService::NotesService(AppDelegate& shell, const Clock& clock, QObject* parent)
    : QObject(parent), m_automation(shell, clock)
{
    DBusNoteEntities::registerTypes();
    // Owned by this object as its child. It must exist before registerOn(), since Qt exports the
    // interface through the adaptors it finds on the registered object.
    new NotesAdaptor(this);
}

bool NotesService::registerOn(QDBusConnection bus)
{
    if (!bus.isConnected() || !bus.registerObject(objectPath, this)) {
        qCWarning(lcAutomation) << "cannot serve" << interfaceName << "at" << objectPath << ":"
                                << bus.lastError().message();
        return false;
    }
    return true;
}

QString NotesService::errorName(AutomationError::Kind kind)
{
    switch (kind) {
    case AutomationError::Kind::InvalidArgs:
        return QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    case AutomationError::Kind::NotReady: return QStringLiteral("app.skylatch.Error.NotReady");
    case AutomationError::Kind::NotFound: return QStringLiteral("app.skylatch.Error.NotFound");
    case AutomationError::Kind::CannotTearOff:
        return QStringLiteral("app.skylatch.Error.CannotTearOff");
    }
    // Reached only by a value outside the enum. With no default case, the compiler can warn when a
    // new kind lacks a name.
    return QStringLiteral("org.freedesktop.DBus.Error.Failed");
}

void NotesService::answer(const NoteAutomation::Outcome& outcome)
{
    // On success nothing is sent here: Qt replies by itself when the slot returns. Outside a bus
    // call there is no message to reply to, so the error is dropped.
    if (outcome && calledFromDBus()) sendErrorReply(errorName(outcome->kind), outcome->message);
}

DBusNoteEntityList NotesService::answer(const NoteAutomation::Entities& entities)
{
    if (const auto* error = std::get_if<AutomationError>(&entities)) {
        if (calledFromDBus()) sendErrorReply(errorName(error->kind), error->message);
        // Once an error reply is sent, Qt ignores the slot's return value, so the caller does not
        // get this empty list as an answer.
        return {};
    }
    return DBusNoteEntities::fromEntities(std::get<QList<NoteEntity>>(entities));
}

void NotesService::AddNote(const QString& text)
{
    if (!calledFromDBus()) {
        answer(m_automation.addNote(text));
        return;
    }
    // The answer waits for the note, so a caller told "done" finds it open
    // and saved, and a caller whose text a quit dropped is told so.
    const QDBusMessage call = message();
    // The message and connection belong to the call only while the slot runs. The callback can
    // fire after that, so it holds its own copies.
    QDBusConnection bus = connection();
    const NoteAutomation::Outcome refused
        = m_automation.addNote(text, [call, bus](const NoteAutomation::Outcome& outcome) mutable {
              bus.send(outcome ? call.createErrorReply(errorName(outcome->kind), outcome->message)
                               : call.createReply());
          });
    // Each call gets one reply. A refusal is answered now, as the callback will not run; otherwise
    // the delayed flag stops Qt from reporting success when the slot returns.
    if (refused)
        answer(refused);
    else
        setDelayedReply(true);
}

void NotesService::AddPage(const QString& noteId, const QString& text)
{
    answer(m_automation.addPage(noteId, text));
}

void NotesService::TearOffPage(const QString& noteId)
{
    answer(m_automation.tearOffPage(noteId));
}

void NotesService::SetPeelAwayTimer(const QString& noteId, int minutes)
{
    answer(m_automation.setPeelAwayTimer(noteId, minutes));
}

DBusNoteEntityList NotesService::ListNotes()
{
    return answer(m_automation.listNotes());
}

DBusNoteEntityList NotesService::GetNotes(const QStringList& noteIds)
{
    return answer(m_automation.getNotes(noteIds));
}
