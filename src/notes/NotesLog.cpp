/*
 * Registers the two logging categories; both drop debug messages by default.
 */
#include "notes/NotesLog.h"

Q_LOGGING_CATEGORY(lcStore, "skylatch.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTrash, "skylatch.trash", QtInfoMsg)
