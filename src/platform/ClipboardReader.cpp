/*
 * Reads the clipboard for a paste in up to two steps, with the phase telling which answer is
 * awaited. First the owner is asked which targets it offers, then for the first wanted format
 * among them, and the result goes out in a signal. Most obstacles on the way lead to Qt's own
 * clipboard reading instead. The signal handlers are connected once and act according to the
 * phase, so an answer that arrives while idle is ignored.
 */
#include "platform/ClipboardReader.h"

#include "platform/PlatformLog.h"
#include "platform/X11Connection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

namespace {

const QString kPlainText = QStringLiteral("text/plain");

// The targets that hold plain text, best first, as X11 owners name them.
const QByteArrayList& plainTextTargets()
{
    // STRING comes last because it is Latin-1 and cannot hold most characters.
    static const QByteArrayList targets { "UTF8_STRING", "text/plain;charset=utf-8", "STRING" };
    return targets;
}

} // namespace

ClipboardReader::ClipboardReader(QObject* parent) : QObject(parent)
{
    connect(&m_selection, &X11SelectionReader::finished, this,
        [this](const QByteArray& bytes, const QByteArray& type) {
            if (m_phase == Phase::Targets)
                onTargets(bytes, type);
            else if (m_phase == Phase::Data)
                onData(bytes, type);
        });
    connect(&m_selection, &X11SelectionReader::received, this, [this](QByteArrayView piece) {
        // Only text data may reach the decoder; the target list and other formats are binary or
        // not wanted as text.
        if (m_phase == Phase::Data && m_format == kPlainText) m_text.add(piece);
    });
    connect(&m_selection, &X11SelectionReader::failed, this,
        [this](X11SelectionReader::Failure failure) {
            if (m_phase == Phase::Idle) return;
            m_text.clear();
            using F = X11SelectionReader::Failure;
            // Qt is not tried after these two: it would ask the same slow or oversized owner
            // again, this time while the window waits.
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
    // Idle comes first, so that a signal sent while the selection reader is being cancelled finds
    // no read to act on.
    m_phase = Phase::Idle;
    m_selection.cancel();
    m_text.clear();
}

void ClipboardReader::onTargets(const QByteArray& bytes, const QByteArray& type)
{
    if (type != "ATOM" && type != "TARGETS") {
        readFromQt();
        return;
    }
    // Compared as atoms: ours are known once asked, where naming each offered
    // one would ask the server for every target.
    xcb_connection_t* c = X11Connection::qtConnection();
    if (!c) {
        readFromQt();
        return;
    }
    // Each atom takes four bytes and an incomplete one at the end is ignored, so 10 bytes give two
    // atoms. They are copied out because a byte array promises no alignment for integers.
    QList<quint32> offered;
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
        quint32 atom = 0;
        std::memcpy(&atom, bytes.constData() + at, sizeof atom);
        offered.append(atom);
    }
    // The caller's order decides, not the owner's. The format and phase are set before the read
    // starts, since the handler for incoming pieces checks both.
    for (const QString& format : std::as_const(m_formats)) {
        const QByteArrayList candidates
            = format == kPlainText ? plainTextTargets() : QByteArrayList { format.toUtf8() };
        for (const QByteArray& target : candidates) {
            if (!offered.contains(X11Connection::atom(c, target))) continue;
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
    QMimeData data;
    if (m_format == kPlainText) {
        // Decoded as it came; Latin-1 is rare enough to decode whole.
        QString text = m_text.take();
        // The pieces of a STRING went through the UTF-8 decoder too; that result is replaced by
        // one decoded from the whole bytes.
        if (type == "STRING") text = QString::fromLatin1(bytes);
        // An empty text may stand beside an image only Qt converts.
        if (text.isEmpty()) {
            readFromQt();
            return;
        }
        data.setText(text);
    } else {
        data.setData(m_format, bytes);
    }
    // Idle before the signal, so a slot may start the next read. The data lives on the stack, and
    // a slot must copy what it wants to keep.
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
