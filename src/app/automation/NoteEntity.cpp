/*
 * Takes the shell's note summaries as id and title pairs and filters them by id. The results are
 * copies, so later changes to a note do not show in them.
 */
#include "app/automation/NoteEntity.h"

#include "app/AppDelegate.h"

#include <QSet>

namespace NoteEntityQuery {

QList<NoteEntity> allNoteEntities(const AppDelegate& shell)
{
    QList<NoteEntity> entities;
    for (const NoteSummary& summary : shell.notes().noteSummaries())
        entities.append({ summary.id, summary.title });
    return entities;
}

QList<NoteEntity> entities(const QList<NoteEntity>& all, const QList<QUuid>& ids)
{
    // Walking `all` against a set gives window order and no repeats: with A, B, C open, the ids C,
    // A, C give A, C.
    const QSet<QUuid> wanted(ids.cbegin(), ids.cend());
    QList<NoteEntity> found;
    for (const NoteEntity& entity : all) {
        if (wanted.contains(entity.id)) found.append(entity);
    }
    return found;
}

} // namespace NoteEntityQuery
