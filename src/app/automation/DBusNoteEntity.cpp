/*
 * Converts note entities to the form the bus carries and back. The service fills a list with
 * fromEntities() and the command line reads it from the reply; both sides must call
 * registerTypes() first, or Qt cannot marshal the types.
 */
#include "app/automation/DBusNoteEntity.h"

#include "notes/JsonCoding.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& argument, const DBusNoteEntity& entity)
{
    argument.beginStructure();
    argument << entity.id << entity.title;
    argument.endStructure();
    return argument;
}

// Must read the fields in the order operator<< writes them: both are strings, so a swap would go
// unnoticed by the type check.
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusNoteEntity& entity)
{
    argument.beginStructure();
    argument >> entity.id >> entity.title;
    argument.endStructure();
    return argument;
}

namespace DBusNoteEntities {

void registerTypes()
{
    qDBusRegisterMetaType<DBusNoteEntity>();
    qDBusRegisterMetaType<DBusNoteEntityList>();
}

DBusNoteEntityList fromEntities(const QList<NoteEntity>& entities)
{
    DBusNoteEntityList list;
    list.reserve(entities.size());
    for (const NoteEntity& entity : entities)
        list.append({ JsonCoding::uuidText(entity.id), entity.title });
    return list;
}

} // namespace DBusNoteEntities
