/*
 * Streams images of one window or of a display area from a detached worker thread. The worker
 * opens its source, then loops: it drains the X events, notes whether the picture may have
 * changed, reads a frame when the rate allows it and sleeps in poll() until an event, a deadline
 * or the wake-up descriptor. Its reports are queued to the object's thread through the shared
 * block, which both sides keep alive. The object's destructor first clears the owner there and
 * then raises the stop flag, so it never has to join the thread.
 */
#include "platform/X11LiveStream.h"

#include "platform/X11AreaComposer.h"
#include "platform/X11Display.h"
#include "platform/X11ImageReader.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/xfixes.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// What the worker and the object share. The worker may outlive the object:
// it then posts nothing more and ends at its next wake-up.
struct X11LiveStream::Shared {
    std::mutex mutex;
    X11LiveStream* owner = nullptr; // guarded by mutex
    std::atomic<bool> stopping { false };
    int wakeFd = -1;

    ~Shared()
    {
        if (wakeFd >= 0) ::close(wakeFd);
    }

    // Runs `call` on the owner's thread, unless the owner is gone.
    template <typename Call> void post(Call call)
    {
        // The lock is held while the call is queued, so the owner's destructor cannot get past
        // clearing `owner` in between. Once queued, the call is dropped by Qt if its target is
        // destroyed first, so `*target` is valid whenever it runs.
        const std::lock_guard lock(mutex);
        if (!owner) return;
        X11LiveStream* target = owner;
        QMetaObject::invokeMethod(
            target, [target, call = std::move(call)] { call(*target); }, Qt::QueuedConnection);
    }
};

namespace {

using SteadyClock = std::chrono::steady_clock;

class FrameWorker {
public:
    FrameWorker(std::shared_ptr<X11LiveStream::Shared> shared, LiveStream::Source source)
        : m_shared(std::move(shared)), m_source(std::move(source))
    { }

    // Members are destroyed after this body, so the display is still open here. On a broken
    // connection there is nothing to undo.
    ~FrameWorker()
    {
        if (!m_redirected || xcb_connection_has_error(m_display.connection())) return;
        xcb_composite_unredirect_window(
            m_display.connection(), m_window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        xcb_flush(m_display.connection());
    }

    void run()
    {
        if (!open()) return;
        m_shared->post([](X11LiveStream& stream) { Q_EMIT stream.started(); });
        loop();
    }

private:
    void fail(const QString& error)
    {
        m_shared->post([error](X11LiveStream& stream) { Q_EMIT stream.failed(error); });
    }

    // Returns false only after failed() has been posted, so a stream reports either failed() or
    // started(), not both. A source without a window means the root window, read through the
    // composer.
    bool open()
    {
        xcb_connection_t* c = m_display.connection();
        if (!m_display.isOpen()) {
            fail(QCoreApplication::translate("LiveStream", "The display cannot be reached."));
            return false;
        }
        m_window = m_source.window ? m_source.window : m_display.root();
        // Only the presence of a reply matters here: it proves that the window exists.
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, m_window), nullptr));
        if (!geometry) {
            fail(QCoreApplication::translate("LiveStream", "The window is gone."));
            return false;
        }
        if (m_source.window) {
            // Learn of the window's end.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, m_window, XCB_CW_EVENT_MASK, &mask);
        }
        m_compositing = m_source.window && m_display.compositorRunning();
        m_reader = std::make_unique<X11ImageReader>(m_display);
        if (!m_source.window) {
            m_composer = std::make_unique<X11AreaComposer>(
                m_display, *m_reader, m_source.pixelRect, m_source.ownPid, m_source.backdrop);
            // The composer tells whether it can report changes. m_damage stays 0 for an area, so
            // takeDamage() is not used on this path.
            m_watchesDamage = m_composer->open();
            return true;
        }
        setUpDamage();
        m_watchesDamage = m_damage != 0;
        if (m_reader->compositeOffered()) {
            // Its own pixmap holds what it draws even where our pin covers it.
            // Asked after the damage, so the redraw that follows counts.
            xcb_composite_redirect_window(c, m_window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
            m_redirected = true;
        }
        xcb_flush(c);
        return true;
    }

    // Leaves m_damage at 0 when an extension or the window is missing; loop() then reads at the
    // frame rate and relies on the comparison in sendFrame(). Both version requests must come
    // first, since the extensions expect a client to announce its version before it uses them.
    void setUpDamage()
    {
        xcb_connection_t* c = m_display.connection();
        const auto* damage = xcb_get_extension_data(c, &xcb_damage_id);
        const auto* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (!damage || !damage->present || !fixes || !fixes->present) return;
        XcbReply<xcb_xfixes_query_version_reply_t> fixesVersion(
            xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
        XcbReply<xcb_damage_query_version_reply_t> damageVersion(
            xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        if (!fixesVersion || !damageVersion) return;
        m_damage = xcb_generate_id(c);
        // At this level the server sends one event when the damage goes from empty to non-empty,
        // and no further one until takeDamage() has emptied it. The request is checked because the
        // window may vanish at any moment.
        XcbReply<xcb_generic_error_t> error(xcb_request_check(c,
            xcb_damage_create_checked(c, m_damage, m_window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY)));
        if (error) {
            m_damage = 0;
            return;
        }
        m_region = xcb_generate_id(c);
        xcb_xfixes_create_region(c, m_region, 0, nullptr);
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    }

    // Whether anything changed inside our rectangle since the last look;
    // clears what was recorded.
    bool takeDamage()
    {
        xcb_connection_t* c = m_display.connection();
        // Moves all recorded damage into m_region and thereby arms the next event. It has to
        // precede the reading of the frame: drawing that happens during the read then raises a new
        // event instead of being lost.
        xcb_damage_subtract(c, m_damage, XCB_NONE, m_region);
        XcbReply<xcb_xfixes_fetch_region_reply_t> region(
            xcb_xfixes_fetch_region_reply(c, xcb_xfixes_fetch_region(c, m_region), nullptr));
        // Without an answer a change is assumed, which costs one extra read rather than a stale
        // picture.
        if (!region) return true;
        const xcb_rectangle_t* rects = xcb_xfixes_fetch_region_rectangles(region.get());
        const int count = xcb_xfixes_fetch_region_rectangles_length(region.get());
        for (int i = 0; i < count; ++i) {
            // Both rectangles count from the window's top left. With a pixelRect of 200x100 at
            // (100, 100), damage of 50x50 at (0, 0) does not intersect and no frame is read.
            if (QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height)
                    .intersects(m_source.pixelRect))
                return true;
        }
        return false;
    }

    void end()
    {
        m_shared->post([](X11LiveStream& stream) { Q_EMIT stream.ended(); });
    }

    QImage readFrame()
    {
        if (m_composer) return m_composer->compose();
        if (m_redirected) return m_reader->readRedirected(m_window, m_source.pixelRect);
        return m_reader->readWindow(m_window, m_source.pixelRect, m_compositing);
    }

    void sendFrame()
    {
        QImage image = readFrame();
        // Unmapped, gone or unreadable: nothing to show now, and the last good
        // frame stays the latest.
        if (image.isNull()) return;
        // Damage also comes from drawing that leaves the pixels as they were.
        if (image == m_previous) return;
        m_previous = image;
        m_shared->post([image](X11LiveStream& stream) { Q_EMIT stream.frame(image); });
    }

    void loop()
    {
        xcb_connection_t* c = m_display.connection();
        // The rate is raised to at least 1, which also rules out a division by zero: 10 frames per
        // second give 100 ms, while 0.5 or 0 give one second.
        const auto interval = std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(1.0 / std::max(1.0, m_source.maximumFramesPerSecond)));
        // The first frame shows what is there now.
        bool dirty = true;
        // One interval in the past, so the rate check lets the first turn through at once.
        SteadyClock::time_point lastFrame = SteadyClock::now() - interval;
        while (!m_shared->stopping.load()) {
            // The event kept at the end of the last turn is older than what the poll returns, so
            // it is handled first.
            XcbReply<xcb_generic_event_t> event(m_queued.release());
            if (!event) event.reset(xcb_poll_for_event(c));
            for (; event; event.reset(xcb_poll_for_event(c))) {
                // The top bit only marks events that came through SendEvent.
                const uint8_t type = event->response_type & 0x7F;
                if (m_composer && m_composer->handle(event.get())) dirty = true;
                if (m_damage && type == m_damageEvent) dirty = true;
                if (type == XCB_DESTROY_NOTIFY
                    && reinterpret_cast<xcb_destroy_notify_event_t*>(event.get())->window
                        == m_window) {
                    end();
                    return;
                }
            }
            if (xcb_connection_has_error(c)) {
                end();
                return;
            }
            const SteadyClock::time_point now = SteadyClock::now();
            // -1 sleeps without a limit. It stays so when damage is watched and nothing is dirty:
            // only an event or the wake-up descriptor ends the sleep.
            int timeoutMs = -1;
            if (dirty || !m_watchesDamage) {
                if (now - lastFrame >= interval) {
                    if (!m_damage || takeDamage()) sendFrame();
                    dirty = false;
                    // The time taken before the read, so the read itself counts towards the
                    // interval.
                    lastFrame = now;
                    if (!m_watchesDamage) timeoutMs = int(interval / std::chrono::milliseconds(1));
                } else {
                    // Rounded up so that the wake-up does not come just before the deadline: with
                    // an interval of 100 ms and 30.4 ms gone, 69.6 ms are left and the sleep is 70
                    // ms. `dirty` stays set until then.
                    timeoutMs = int(
                        std::chrono::ceil<std::chrono::milliseconds>(interval - (now - lastFrame))
                            .count());
                }
            }
            // Requests still in xcb's buffer would otherwise wait there for as long as the sleep
            // lasts.
            xcb_flush(c);
            pollfd fds[2]
                = { { xcb_get_file_descriptor(c), POLLIN, 0 }, { m_shared->wakeFd, POLLIN, 0 } };
            // Replies read during this turn may have brought events along.
            m_queued.reset(xcb_poll_for_queued_event(c));
            // poll() sees the socket and not xcb's own queue, so sleeping now could leave an event
            // that has already been read unhandled until something else arrives.
            if (m_queued) continue;
            ::poll(fds, 2, timeoutMs);
        }
    }

    std::shared_ptr<X11LiveStream::Shared> m_shared;
    LiveStream::Source m_source;
    // Declared before the reader and the composer, which are built on it, and so destroyed after
    // them.
    X11Display m_display;
    std::unique_ptr<X11ImageReader> m_reader;
    // Declared after the reader it uses.
    std::unique_ptr<X11AreaComposer> m_composer;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    bool m_compositing = false;
    bool m_redirected = false;
    bool m_watchesDamage = false;
    xcb_damage_damage_t m_damage = 0;
    xcb_xfixes_region_t m_region = 0;
    uint8_t m_damageEvent = 0;
    // The last frame that was posted, kept to drop repeats.
    QImage m_previous;
    XcbReply<xcb_generic_event_t> m_queued;
};

} // namespace

X11LiveStream::X11LiveStream(QObject* parent)
    : LiveStream(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    m_shared->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

// Taking the mutex waits for a post() in progress; after that nothing more is queued to this
// object. The flag is raised before the write, so a worker woken from an unlimited sleep finds it
// set. The descriptor is closed with the last holder of the shared block.
X11LiveStream::~X11LiveStream()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->owner = nullptr;
    }
    m_shared->stopping = true;
    if (m_shared->wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(m_shared->wakeFd, &one, sizeof one);
    }
}

void X11LiveStream::start(const Source& source)
{
    // Detached: stopping is never waited for; the worker holds what it uses.
    std::thread([shared = m_shared, source] { FrameWorker(shared, source).run(); }).detach();
}
