#pragma once

#include "app/automation/DBusNoteEntity.h"
#include "app/automation/NoteAutomation.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

// Serves the automation interface on a bus. The slots are the interface's
// methods (the generated adaptor calls them); failures go back as D-Bus
// errors carrying the message for the user.
class NotesService final : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static inline const QString objectPath = QStringLiteral("/app/skylatch");
    static inline const QString interfaceName = QStringLiteral("app.skylatch.Notes1");

    NotesService(AppDelegate& shell, const Clock& clock, QObject* parent = nullptr);

    // Exports the object at `objectPath`; false when the bus refused it.
    bool registerOn(QDBusConnection bus);

    static QString errorName(AutomationError::Kind kind);

public Q_SLOTS:
    void AddNote(const QString& text);
    void AddPage(const QString& noteId, const QString& text);
    void TearOffPage(const QString& noteId);
    void SetPeelAwayTimer(const QString& noteId, int minutes);
    DBusNoteEntityList ListNotes();
    DBusNoteEntityList GetNotes(const QStringList& noteIds);

private:
    void answer(const NoteAutomation::Outcome& outcome);
    DBusNoteEntityList answer(const NoteAutomation::Entities& entities);

    NoteAutomation m_automation;
};
