#pragma once

#include "app/automation/NoteEntity.h"

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

// A note entity as the bus carries it: (ss), id and title.
struct DBusNoteEntity {
    QString id;
    QString title;
    friend bool operator==(const DBusNoteEntity&, const DBusNoteEntity&) = default;
};
using DBusNoteEntityList = QList<DBusNoteEntity>;

Q_DECLARE_METATYPE(DBusNoteEntity)

QDBusArgument& operator<<(QDBusArgument& argument, const DBusNoteEntity& entity);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusNoteEntity& entity);

namespace DBusNoteEntities {
// Once per process, before the type crosses the bus.
void registerTypes();
DBusNoteEntityList fromEntities(const QList<NoteEntity>& entities);
} // namespace DBusNoteEntities
