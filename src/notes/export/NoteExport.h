#pragma once

#include "richtext/RichText.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class NoteModel;

// A note as Markdown, as plain text, and the measures of its card image.
// Each reads the note at the moment it is called; nothing here keeps state.
namespace NoteExport {

QString markdown(const NoteModel& note);
QString plainText(const NoteModel& note);

QString pageMarkdown(const RichText& page);
// One paragraph (without its terminator) onto `lines`; `codeMode` says
// whether a fenced block is open.
void paragraphMarkdown(const RichText& paragraph, QStringList& lines, bool& codeMode);
// One attribute run of a line.
QString inlineMarkdown(
    const QString& text, const TextAttributes& attributes, bool heading, bool ticked);
// `markers` around `text`, outside its leading and trailing spaces.
QString wrapInMarkers(const QString& text, const QString& markers);
QString pagePlainText(const RichText& page);

// The card image, in points, origin top left.
struct CardGeometry {
    double width = 0; // W
    double titleHeight = 0; // T
    double height = 0; // H
    QRectF card;
    QSizeF imageSize;
    QRectF titleRect;
    QPointF textOrigin;
    double textWidth = 0;
    double titleMeasureWidth = 0;
    friend bool operator==(const CardGeometry&, const CardGeometry&) = default;
};
inline constexpr double kCardMargin = 24;
inline constexpr double kCardCornerRadius = 10;
inline constexpr double kCardTitleMaxHeight = 200;
inline constexpr double kCardPixelsPerPoint = 2;
// `measuredTitleHeight` is absent for a note without a title.
CardGeometry cardGeometry(
    double width, double textHeight, std::optional<double> measuredTitleHeight);
// Where the footer's top left goes for a footer of `footerSize`.
QPointF footerOrigin(const CardGeometry& geometry, QSizeF footerSize);
// The custom title trimmed; empty when the note has none.
QString cardTitle(const NoteModel& note);

// "Skylatch – <title>.png" for a note title: "/" and ":" become "-", "…"
// goes, control characters become "-" and the title is cut to 100
// characters, so the name always names a file inside the share folder.
QString shareFileName(const QString& title, const QString& extension = QStringLiteral("png"));
// A folder private to the user (0700) under the runtime directory, else
// under the temporary directory; empty when none can be made safely.
QString shareFolder();
// Writes `bytes` atomically into the share folder as `fileName` (0600),
// replacing a file of that name; the file's path, or empty on failure
// (logged).
QString writeSharedFile(const QByteArray& bytes, const QString& fileName);

} // namespace NoteExport
