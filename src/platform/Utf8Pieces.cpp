#include "platform/Utf8Pieces.h"

#include <utility>

namespace {

// Where the last character of `bytes` starts when some of its bytes are
// missing; bytes.size() when it is whole or the end is not valid UTF-8.
qsizetype incompleteTail(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    // A character has at most three bytes after its first.
    for (qsizetype at = size - 1; at >= 0 && at >= size - 4; --at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if ((byte & 0xC0) == 0x80) continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return at + length > size ? at : size;
    }
    return size;
}

} // namespace

void Utf8Pieces::add(QByteArrayView piece)
{
    // What was held back is at most three bytes; the piece is copied once
    // to join them.
    QByteArray joined;
    if (!m_held.isEmpty()) {
        joined = m_held + piece;
        piece = joined;
    }
    const qsizetype whole = incompleteTail(piece);
    m_text.append(QString::fromUtf8(piece.first(whole)));
    m_held = piece.sliced(whole).toByteArray();
}

QString Utf8Pieces::take()
{
    m_text.append(QString::fromUtf8(m_held));
    m_held.clear();
    return std::exchange(m_text, {});
}
