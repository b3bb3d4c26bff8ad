#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class NoteModel;

// The page shown of a note drawn as a paper card, and the clipboard forms of
// a note.
namespace NoteCard {

// The card at 2 pixels per point, transparent outside the card.
QImage image(const NoteModel& note, double width);
// The card as PNG bytes; absent when it cannot be drawn or encoded.
std::optional<QByteArray> pngData(const NoteModel& note, double width);
// Writes the card for sharing; the file's path, or empty.
QString writeTemporaryPng(const NoteModel& note, double width);
// The footer: the web site's host when the build names one.
QString footerText();

// The clipboard gets `png` as image/png and as Qt's image.
void copyPngToClipboard(const QByteArray& png);
// The clipboard gets `text` as text/plain only.
void copyTextToClipboard(const QString& text);

} // namespace NoteCard
