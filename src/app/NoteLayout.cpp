/*
 * Converts layouts to their stored texts and back; the reverse search goes through rawValue, so
 * both directions agree. Matching is exact, including case.
 */
#include "app/NoteLayout.h"

QString rawValue(NoteLayout layout)
{
    switch (layout) {
    case NoteLayout::Free: return QStringLiteral("free");
    case NoteLayout::Stack: return QStringLiteral("stack");
    case NoteLayout::Grid: return QStringLiteral("grid");
    }
    return QStringLiteral("free");
}

std::optional<NoteLayout> noteLayoutFromRawValue(const QString& raw)
{
    for (NoteLayout layout : allNoteLayouts) {
        if (rawValue(layout) == raw) return layout;
    }
    return std::nullopt;
}
