#pragma once

#include "richtext/markdown/MarkdownImport.h"

#include <QElapsedTimer>
#include <QObject>

class QTimer;

// Markdown converted for a paste a piece per event-loop turn after its
// first, so the window goes on answering while a long text is converted.
// Pieces are sized to take a few milliseconds each, by how long the ones
// before took.
class SlicedMarkdown final : public QObject {
    Q_OBJECT

public:
    // With `normalizeFor`, the text comes out normalized for that style.
    explicit SlicedMarkdown(const QString& markdown,
        std::optional<NoteFontStyle> normalizeFor = std::nullopt, QObject* parent = nullptr);

    // Converts the first piece at once: all of a text up to kAtOnceLength.
    void start();
    // Converts the rest at once (for a quit that keeps what it makes).
    void finish();

    // About what one piece converts in a few tens of milliseconds.
    static constexpr qsizetype kAtOnceLength = 128 * 1024;

Q_SIGNALS:
    // In the event-loop turn that converted the last piece.
    void finished(const RichText& converted);

private:
    void convertNextPiece();

    MarkdownImport m_import;
    qsizetype m_pieceLength = kAtOnceLength;
    QTimer* m_next;
    QElapsedTimer m_took;
};
