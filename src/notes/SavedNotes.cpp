/*
 * Turns the list of notes and its version into indented JSON and back. Encoding lets the records
 * place their large strings in one SplicedJson, which must also write the final text. Decoding
 * stops at the first thing it cannot accept, so the caller gets the complete list or nothing.
 */
#include "notes/SavedNotes.h"

#include "notes/SplicedJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray SavedNotes::encode() const
{
    SplicedJson large;
    QJsonArray records;
    for (const NoteRecord& note : notes)
        records.append(note.toJson(JsonCoding::DateForm::ReferenceSeconds, &large));
    // QJsonObject keeps its keys sorted, which is the order the file wants.
    const QJsonObject root { { QStringLiteral("notes"), records },
        { QStringLiteral("version"), version } };
    return large.indented(root);
}

std::optional<SavedNotes> SavedNotes::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    const auto version = JsonCoding::integerFromValue(root.value(QStringLiteral("version")));
    const QJsonValue notes = root.value(QStringLiteral("notes"));
    // An empty `notes` array is accepted, a missing one is not.
    if (!version || !notes.isArray()) return std::nullopt;
    SavedNotes saved;
    saved.version = JsonCoding::clampedToInt(*version);
    for (const QJsonValue& element : notes.toArray()) {
        // The date form must be the one encode() uses.
        auto record = NoteRecord::fromJson(element, JsonCoding::DateForm::ReferenceSeconds);
        if (!record) return std::nullopt;
        saved.notes.append(std::move(*record));
    }
    return saved;
}
