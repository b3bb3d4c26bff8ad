#pragma once

#include <QString>

#include <array>
#include <optional>

// How the notes are arranged.
enum class NoteLayout { Free, Stack, Grid };

inline constexpr std::array<NoteLayout, 3> allNoteLayouts { NoteLayout::Free, NoteLayout::Stack,
    NoteLayout::Grid };

// "free", "stack", "grid".
QString rawValue(NoteLayout layout);
std::optional<NoteLayout> noteLayoutFromRawValue(const QString& raw);
