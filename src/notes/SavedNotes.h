#pragma once

#include "notes/NoteRecord.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The whole of "notes.json".
struct SavedNotes {
    static constexpr int kCurrentVersion = 2;

    int version = kCurrentVersion;
    QList<NoteRecord> notes;

    // Pretty-printed, keys sorted.
    QByteArray encode() const;
    // All or nothing: one bad record fails the whole file. The version is
    // read but not compared.
    static std::optional<SavedNotes> decode(const QByteArray& bytes);

    friend bool operator==(const SavedNotes&, const SavedNotes&) = default;
};
