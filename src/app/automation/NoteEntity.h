#pragma once

#include <QList>
#include <QString>
#include <QUuid>

class AppDelegate;

// One open note as automation offers it: its id and its title as the menu
// shows it when the entity is made.
struct NoteEntity {
    QUuid id;
    QString title;
    friend bool operator==(const NoteEntity&, const NoteEntity&) = default;
};

namespace NoteEntityQuery {

// Every open note, in window order.
QList<NoteEntity> allNoteEntities(const AppDelegate& shell);
// The open notes among `ids`, each once, in window order; unknown ids are
// dropped.
QList<NoteEntity> entities(const QList<NoteEntity>& all, const QList<QUuid>& ids);

} // namespace NoteEntityQuery
