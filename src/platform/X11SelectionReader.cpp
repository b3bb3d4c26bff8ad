/*
 * Fetches one selection conversion with a state machine driven by X events in nativeEventFilter(),
 * by a zero-interval timer that runs step() from the event loop, and by a timeout. The usual path
 * is an append that yields a server time, the conversion request, the owner's notify and then the
 * property read piece by piece; an INCR answer leads instead to a cycle of waiting for a chunk and
 * reading it. One hidden window and one property serve every read, so a new read() cancels the one
 * before. Success and failure both go through cancel() before their signal.
 */
#include "platform/X11SelectionReader.h"

#include "platform/PlatformLog.h"
#include "platform/X11Connection.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// One piece of a property per event-loop turn: a few milliseconds of copying.
constexpr quint32 kPieceWords = 128 * 1024;

} // namespace

X11SelectionReader::X11SelectionReader(QObject* parent) : QObject(parent)
{
    m_timeout.setSingleShot(true);
    m_timeout.setTimerType(Qt::PreciseTimer);
    m_timeout.setInterval(kDefaultTimeout);
    connect(&m_timeout, &QTimer::timeout, this, [this] { fail(Failure::TimedOut); });
    m_step.setSingleShot(true);
    // Interval 0 gives each piece a turn of its own, so other events are handled between two
    // pieces.
    m_step.setInterval(0);
    connect(&m_step, &QTimer::timeout, this, &X11SelectionReader::step);

    xcb_connection_t* c = X11Connection::qtConnection();
    // From here on m_window stays 0 if there is no X11, and that is what isAvailable(), read() and
    // the destructor test.
    if (!c) return;
    const xcb_screen_t* screen = X11Connection::screen(c, X11Connection::defaultScreenNumber());
    if (!screen) return;
    m_window = xcb_generate_id(c);
    // Both the server time and the chunks of an incremental transfer are announced by
    // PropertyNotify, which the window gets only with this mask.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    m_property = X11Connection::atom(c, "SKYLATCH_SELECTION");
    m_incrAtom = X11Connection::atom(c, "INCR");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11SelectionReader::~X11SelectionReader()
{
    // The event filter was installed only if the window was made.
    if (!m_window) return;
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    if (xcb_connection_t* c = X11Connection::qtConnection()) {
        xcb_destroy_window(c, m_window);
        xcb_flush(c);
    }
}

void X11SelectionReader::read(const QByteArray& selection, const QByteArray& target)
{
    cancel();
    xcb_connection_t* c = X11Connection::qtConnection();
    if (!m_window || !c) {
        failLater(Failure::XError);
        return;
    }
    m_selection = X11Connection::atom(c, selection);
    m_target = X11Connection::atom(c, target);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr),
        &std::free);
    // Asked up front so that a selection nobody owns is reported as NoOwner and not as Refused.
    if (!owner || owner->owner == XCB_NONE) {
        failLater(Failure::NoOwner);
        return;
    }
    // The request carries a server time, not CurrentTime: a zero-length
    // append to our own property brings one back.
    m_phase = Phase::AwaitingTime;
    xcb_change_property(
        c, XCB_PROP_MODE_APPEND, m_window, m_property, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    m_timeout.start();
}

// Emits nothing. It also serves as the common reset for read(), fail() and succeed(), and is
// harmless when idle. Deleting the property discards what an abandoned read left on the server.
void X11SelectionReader::cancel()
{
    if (m_phase != Phase::Idle && m_window) {
        if (xcb_connection_t* c = X11Connection::qtConnection()) {
            xcb_delete_property(c, m_window, m_property);
            xcb_flush(c);
        }
    }
    m_phase = Phase::Idle;
    m_pendingFailure.reset();
    m_timeout.stop();
    m_step.stop();
    m_bytes = QByteArray();
    m_type = 0;
    m_offset = 0;
}

// Used inside read() and the event filter, where no signal may be emitted. The failure is
// delivered by step() on a later turn; a cancel() or a new read() before that drops it.
void X11SelectionReader::failLater(Failure failure)
{
    m_phase = Phase::Failing;
    m_pendingFailure = failure;
    m_step.start();
}

// Returning true keeps an event from Qt, and that is done only for events about our own window.
// While idle everything is passed on.
bool X11SelectionReader::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_phase == Phase::Idle || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window != m_window || notify->atom != m_property) return false;
        // Our own deletions come back too; only a new value moves us on.
        if (notify->state != XCB_PROPERTY_NEW_VALUE) return true;
        if (m_phase == Phase::AwaitingTime) {
            xcb_connection_t* c = X11Connection::qtConnection();
            xcb_delete_property(c, m_window, m_property);
            // The time of our own append goes into the request. The property was deleted just
            // before, so the owner writes its answer to an empty place.
            xcb_convert_selection(c, m_window, m_selection, m_target, m_property, notify->time);
            xcb_flush(c);
            m_phase = Phase::AwaitingNotify;
            m_timeout.start();
        } else if (m_phase == Phase::AwaitingChunk) {
            // Read from the event loop, not inside Qt's dispatch.
            m_phase = Phase::ReadingChunk;
            m_offset = 0;
            // Counts this chunk alone; step() recognises the closing chunk by a count of zero.
            m_chunkBytes = 0;
            m_step.start();
        }
        // A new value seen while awaiting the notify is the owner writing its answer. It is
        // swallowed here, since only the SelectionNotify says that the answer is ready to be read.
        return true;
    }
    case XCB_SELECTION_NOTIFY: {
        const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
        if (notify->requestor != m_window) return false;
        // A late answer to an earlier read for another selection or target is swallowed without
        // disturbing the current one.
        if (m_phase != Phase::AwaitingNotify || notify->selection != m_selection
            || notify->target != m_target)
            return true;
        if (notify->property == XCB_NONE) {
            failLater(Failure::Refused);
            return true;
        }
        m_phase = Phase::ReadingReply;
        m_offset = 0;
        m_step.start();
        return true;
    }
    default: return false;
    }
}

// Does one piece of work per turn: it delivers a pending failure, or reads one piece of the
// property and decides whether to read on, wait for a chunk or finish.
void X11SelectionReader::step()
{
    if (m_phase == Phase::Failing) {
        const Failure failure = m_pendingFailure.value_or(Failure::XError);
        fail(failure);
        return;
    }
    if (m_phase != Phase::ReadingReply && m_phase != Phase::ReadingChunk) return;
    xcb_connection_t* c = X11Connection::qtConnection();
    if (!c) {
        fail(Failure::XError);
        return;
    }
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
            xcb_get_property(
                c, 0, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, m_offset, kPieceWords),
            &error),
        &std::free);
    if (error) {
        qCWarning(lcX11) << "GetProperty of a selection failed, X error" << error->error_code;
        std::free(error);
    }
    if (!reply) {
        fail(Failure::XError);
        return;
    }
    // Restarted with each piece, so the timeout limits the owner's silence and not the length of
    // the whole transfer.
    m_timeout.start();
    if (m_phase == Phase::ReadingReply && m_offset == 0 && reply->type == m_incrAtom) {
        // The owner sends it in chunks: each deletion asks for the next.
        qCDebug(lcX11) << "the selection owner sends its answer incrementally";
        if (xcb_get_property_value_length(reply.get()) >= 4) {
            // The announced size is a lower bound. It lets an oversized transfer be refused before
            // the first chunk is asked for, and otherwise sizes the buffer once.
            const quint32 atLeast
                = *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
            if (qsizetype(atLeast) > m_largest) {
                fail(Failure::TooLarge);
                return;
            }
            m_bytes.reserve(qsizetype(atLeast));
        }
        m_phase = Phase::AwaitingChunk;
        xcb_delete_property(c, m_window, m_property);
        xcb_flush(c);
        return;
    }
    const int length = xcb_get_property_value_length(reply.get());
    // What the server still holds counts too, so an answer that is too large fails at its first
    // piece: 512 KiB read with 300 MiB remaining is over a limit of 256 MiB.
    if (m_bytes.size() + length + qsizetype(reply->bytes_after) > m_largest) {
        fail(Failure::TooLarge);
        return;
    }
    // In a chunked transfer the first chunk with a type decides.
    if (reply->type != XCB_NONE && (m_type == 0 || m_phase == Phase::ReadingReply))
        m_type = reply->type;
    m_bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
    // The view points into m_bytes and is good only until that buffer changes, so a receiver has
    // to use or copy it within the call.
    if (length > 0) Q_EMIT received(QByteArrayView(m_bytes).last(length));
    m_chunkBytes += length;
    // Offsets count 32-bit units: a full piece of 524288 bytes moves on by 131072. Only the last
    // piece can be shorter, so the division loses nothing that matters.
    m_offset += quint32(length) / 4;
    if (reply->bytes_after > 0) {
        m_step.start();
        return;
    }
    // All of the property is read: deleting it ends the transfer, or asks
    // for the next chunk; an empty chunk is the last.
    xcb_delete_property(c, m_window, m_property);
    xcb_flush(c);
    // With chunks of 65536, 65536 and 0 bytes, the first two go back to waiting and the third ends
    // the read.
    if (m_phase == Phase::ReadingReply || m_chunkBytes == 0)
        succeed();
    else
        m_phase = Phase::AwaitingChunk;
}

// The reset comes before the signal, so a receiver may call read() again at once.
void X11SelectionReader::fail(Failure failure)
{
    cancel();
    Q_EMIT failed(failure);
}

void X11SelectionReader::succeed()
{
    // The bytes and the type are taken out before cancel() clears both.
    QByteArray bytes = std::move(m_bytes);
    const QByteArray type
        = m_type ? X11Connection::atomName(X11Connection::qtConnection(), m_type) : QByteArray();
    // step() has already deleted the property; being idle keeps cancel() from deleting it again.
    m_phase = Phase::Idle;
    cancel();
    Q_EMIT finished(bytes, type);
}
