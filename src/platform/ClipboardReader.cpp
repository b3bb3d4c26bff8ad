#include "platform/ClipboardReader.h"

#include "platform/PlatformLog.h"
#include "platform/X11Connection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

const QString kPlainText = QStringLiteral("text/plain");

// The targets that hold plain text, best first, as X11 owners name them.
const QByteArrayList& plainTextTargets()
{
    static const QByteArrayList targets { "UTF8_STRING", "text/plain;charset=utf-8", "STRING" };
    return targets;
}

// UTF-8 decoded in one event-loop turn: a few milliseconds' worth.
constexpr qsizetype kDecodePiece = 1024 * 1024;

bool isAscii(char byte)
{
    return uchar(byte) < 0x80;
}

// Where the piece from `from` ends: between two ASCII bytes, so it cuts no
// character and begins with no byte order mark (which Qt drops at the start),
// and decodes alone exactly as within the whole.
qsizetype pieceEnd(const QByteArray& bytes, qsizetype from)
{
    qsizetype end = from + kDecodePiece;
    while (end < bytes.size() && !(isAscii(bytes[end - 1]) && isAscii(bytes[end])))
        ++end;
    return std::min(end, bytes.size());
}

} // namespace

ClipboardReader::ClipboardReader(QObject* parent) : QObject(parent)
{
    m_nextPiece.setSingleShot(true);
    m_nextPiece.setInterval(0);
    connect(&m_nextPiece, &QTimer::timeout, this, &ClipboardReader::decodeNextPiece);
    connect(&m_selection, &X11SelectionReader::finished, this,
        [this](const QByteArray& bytes, const QByteArray& type) {
            if (m_phase == Phase::Targets)
                onTargets(bytes, type);
            else if (m_phase == Phase::Data)
                onData(bytes, type);
        });
    connect(&m_selection, &X11SelectionReader::failed, this,
        [this](X11SelectionReader::Failure failure) {
            if (m_phase == Phase::Idle) return;
            using F = X11SelectionReader::Failure;
            if (failure == F::TimedOut || failure == F::TooLarge) {
                qCWarning(lcX11) << "gave up reading the clipboard:"
                                 << (failure == F::TimedOut ? "its owner did not answer in time"
                                                            : "it offers too much");
                m_phase = Phase::Idle;
                Q_EMIT abandoned();
                return;
            }
            qCInfo(lcX11) << "reading the clipboard from its owner failed (" << int(failure)
                          << "); Qt reads it";
            readFromQt();
        });
}

void ClipboardReader::read(const QStringList& formats)
{
    cancel();
    m_formats = formats;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!m_selection.isAvailable() || !clipboard || clipboard->ownsClipboard()) {
        readFromQt();
        return;
    }
    m_phase = Phase::Targets;
    m_selection.read("CLIPBOARD", "TARGETS");
}

void ClipboardReader::cancel()
{
    m_phase = Phase::Idle;
    m_selection.cancel();
    m_nextPiece.stop();
    m_undecoded.clear();
    m_decoded.clear();
}

void ClipboardReader::onTargets(const QByteArray& bytes, const QByteArray& type)
{
    if (type != "ATOM" && type != "TARGETS") {
        readFromQt();
        return;
    }
    xcb_connection_t* c = X11Connection::qtConnection();
    QByteArrayList offered;
    for (qsizetype at = 0; c && at + 4 <= bytes.size(); at += 4) {
        quint32 atom = 0;
        std::memcpy(&atom, bytes.constData() + at, sizeof atom);
        offered.append(X11Connection::atomName(c, atom));
    }
    for (const QString& format : std::as_const(m_formats)) {
        const QByteArrayList candidates
            = format == kPlainText ? plainTextTargets() : QByteArrayList { format.toUtf8() };
        for (const QByteArray& target : candidates) {
            if (!offered.contains(target)) continue;
            m_format = format;
            m_phase = Phase::Data;
            m_selection.read("CLIPBOARD", target);
            return;
        }
    }
    readFromQt();
}

void ClipboardReader::onData(const QByteArray& bytes, const QByteArray& type)
{
    if (m_format != kPlainText) {
        QMimeData data;
        data.setData(m_format, bytes);
        m_phase = Phase::Idle;
        Q_EMIT ready(data);
        return;
    }
    if (type == "STRING") {
        textRead(QString::fromLatin1(bytes));
        return;
    }
    m_phase = Phase::Decoding;
    m_undecoded = bytes;
    m_decodedBytes = 0;
    m_decoded.clear();
    // As many characters as bytes at most: the text never grows by copying.
    m_decoded.reserve(bytes.size());
    decodeNextPiece();
}

void ClipboardReader::decodeNextPiece()
{
    if (m_phase != Phase::Decoding) return;
    const qsizetype end = pieceEnd(m_undecoded, m_decodedBytes);
    const QByteArrayView piece
        = QByteArrayView(m_undecoded).sliced(m_decodedBytes, end - m_decodedBytes);
    if (m_decodedBytes == 0 && end == m_undecoded.size())
        m_decoded = QString::fromUtf8(piece);
    else
        m_decoded.append(QString::fromUtf8(piece));
    m_decodedBytes = end;
    if (m_decodedBytes < m_undecoded.size()) {
        m_nextPiece.start();
        return;
    }
    m_undecoded.clear();
    textRead(std::exchange(m_decoded, QString()));
}

void ClipboardReader::textRead(const QString& text)
{
    // An empty text may stand beside an image only Qt converts.
    if (text.isEmpty()) {
        readFromQt();
        return;
    }
    QMimeData data;
    data.setText(text);
    m_phase = Phase::Idle;
    Q_EMIT ready(data);
}

void ClipboardReader::readFromQt()
{
    m_phase = Phase::Idle;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    if (data)
        Q_EMIT ready(*data);
    else
        Q_EMIT abandoned();
}
