/*
 * Converts Markdown in pieces, each started by a zero-interval, single-shot timer that is armed
 * again only after the piece before it is done. The time a piece took sets the length of the next,
 * and the result is emitted once, when the import reports it is done.
 */
#include "editor/SlicedMarkdown.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

// What a piece should take after the first, well inside the 100 ms a
// window may be slow to answer, also on a loaded machine.
constexpr qint64 kPieceMilliseconds = 20;
constexpr qsizetype kSmallestPiece = 4 * 1024;
constexpr qsizetype kLargestPiece = 512 * 1024;

} // namespace

SlicedMarkdown::SlicedMarkdown(
    const QString& markdown, std::optional<NoteFontStyle> normalizeFor, QObject* parent)
    : QObject(parent), m_import(markdown, normalizeFor), m_next(new QTimer(this))
{
    m_next->setSingleShot(true);
    m_next->setInterval(0);
    connect(m_next, &QTimer::timeout, this, &SlicedMarkdown::convertNextPiece);
}

void SlicedMarkdown::start()
{
    convertNextPiece();
}

void SlicedMarkdown::finish()
{
    if (m_import.isDone()) return;
    m_next->stop();
    m_pieceLength = std::numeric_limits<qsizetype>::max();
    convertNextPiece();
}

void SlicedMarkdown::convertNextPiece()
{
    if (m_import.isDone()) return;
    m_took.start();
    m_import.convertNext(m_pieceLength);
    if (m_import.isDone()) {
        Q_EMIT finished(std::move(m_import).takeResult());
        return;
    }
    const qint64 took = std::max<qint64>(m_took.elapsed(), 1);
    // A first piece of 131072 that took 40 ms scales to 65536. Had it taken 5 ms, 524288 would be
    // asked for, but growth is held to half as much again, 196608.
    const qsizetype scaled = m_pieceLength * kPieceMilliseconds / took;
    m_pieceLength
        = std::clamp(scaled, kSmallestPiece, std::min(kLargestPiece, m_pieceLength * 3 / 2));
    m_next->start();
}
