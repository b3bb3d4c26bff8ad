/*
 * Copies a rectangle of a window or pixmap from the X server into a QImage. read() fetches the
 * pixels, through a shared-memory segment if one can be set up and through the socket otherwise,
 * and imageFrom() turns either buffer into an opaque image. The window methods get hold of the
 * window's Composite pixmap and pass it to read(). The segment is kept between reads and
 * overwritten by the next, so nothing may keep pointing into it.
 */
#include "platform/X11ImageReader.h"

#include "platform/X11Display.h"

#include <xcb/composite.h>

#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// Depth counts the meaningful bits, bits_per_pixel the space they take: depth 24 is commonly
// stored in 32 bits. imageFrom() steps four bytes per pixel, so other layouts are turned down, as
// is a depth the server does not list.
bool hasThirtyTwoBitPixels(xcb_connection_t* connection, uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    xcb_format_iterator_t it = xcb_setup_pixmap_formats_iterator(setup);
    for (; it.rem > 0; xcb_format_next(&it))
        if (it.data->depth == depth) return it.data->bits_per_pixel == 32;
    return false;
}

} // namespace

X11ImageReader::X11ImageReader(X11Display& display, bool allowSharedMemory) : m_display(display)
{
    if (!display.isOpen()) return;
    const xcb_query_extension_reply_t* composite
        = xcb_get_extension_data(display.connection(), &xcb_composite_id);
    if (composite && composite->present) {
        // Window pixmaps need version 0.2; the server answers with what it has.
        XcbReply<xcb_composite_query_version_reply_t> version(
            xcb_composite_query_version_reply(display.connection(),
                xcb_composite_query_version(display.connection(), 0, 4), nullptr));
        // Version 0.4 passes by its minor number and 1.0 by its major one; 0.1 fails both tests.
        m_compositeOffered = version && (version->major_version > 0 || version->minor_version >= 2);
    }
    if (!allowSharedMemory) return;
    const xcb_query_extension_reply_t* extension
        = xcb_get_extension_data(display.connection(), &xcb_shm_id);
    if (!extension || !extension->present) return;
    XcbReply<xcb_shm_query_version_reply_t> version(xcb_shm_query_version_reply(
        display.connection(), xcb_shm_query_version(display.connection()), nullptr));
    // This records only that the server has the extension; ensureSegment() withdraws it when
    // attaching fails.
    m_shmOffered = version != nullptr;
}

X11ImageReader::~X11ImageReader()
{
    releaseSegment();
}

void X11ImageReader::releaseSegment()
{
    // The segment is already marked for removal, so its memory is freed once server and client
    // have both detached. The flush sends the detach now instead of with some later request.
    if (m_shmSegment) {
        xcb_shm_detach(m_display.connection(), m_shmSegment);
        xcb_flush(m_display.connection());
        m_shmSegment = 0;
    }
    if (m_shmAddress) {
        shmdt(m_shmAddress);
        m_shmAddress = nullptr;
    }
    m_shmId = -1;
    m_shmSize = 0;
}

bool X11ImageReader::ensureSegment(size_t bytes)
{
    // A segment that is large enough is reused: after 800 x 600 (1,920,000 bytes), a 640 x 480
    // read (1,228,800 bytes) fits. The other way round, it is replaced.
    if (m_shmSegment && m_shmSize >= bytes) return true;
    releaseSegment();
    // Private, owner-only; marked for removal at once so it cannot outlive us.
    m_shmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (m_shmId < 0) return false;
    m_shmAddress = shmat(m_shmId, nullptr, 0);
    if (m_shmAddress == reinterpret_cast<void*>(-1)) {
        m_shmAddress = nullptr;
        shmctl(m_shmId, IPC_RMID, nullptr);
        return false;
    }
    xcb_connection_t* connection = m_display.connection();
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    XcbReply<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_shm_attach_checked(connection, segment, uint32_t(m_shmId), 0)));
    // The check above waited for the server, so its attach is settled by now. Some systems refuse
    // to attach a segment already marked for removal, so marking it earlier could make that attach
    // fail.
    shmctl(m_shmId, IPC_RMID, nullptr);
    // Withdrawing the offer sends this read and all later ones through plain GetImage.
    if (error) {
        // A server on another machine cannot reach our memory.
        m_shmOffered = false;
        shmdt(m_shmAddress);
        m_shmAddress = nullptr;
        return false;
    }
    m_shmSegment = segment;
    m_shmSize = bytes;
    return true;
}

QImage X11ImageReader::imageFrom(
    const uint8_t* data, size_t length, uint8_t depth, const QRect& rect) const
{
    if (!hasThirtyTwoBitPixels(m_display.connection(), depth)) return {};
    const size_t rowBytes = size_t(rect.width()) * 4;
    // Rows of 32-bit pixels need no padding, so 100 x 50 pixels take exactly 400 * 50 = 20,000
    // bytes. A shorter buffer is rejected before the loop could run past its end.
    if (length < rowBytes * size_t(rect.height())) return {};
    QImage image(rect.size(), QImage::Format_RGB32);
    if (image.isNull()) return {};
    // Little-endian 32-bit pixels are Qt's 0xAARRGGBB in memory; the unused
    // byte is undefined, and RGB32 wants it opaque.
    for (int y = 0; y < rect.height(); ++y) {
        const auto* from = reinterpret_cast<const quint32*>(data + rowBytes * size_t(y));
        auto* to = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < rect.width(); ++x)
            to[x] = from[x] | 0xFF000000u;
    }
    return image;
}

QImage X11ImageReader::read(xcb_drawable_t drawable, const QRect& rect)
{
    // The protocol carries sizes in 16 bits, and this limit lets width and height survive the
    // casts below. The largest byte count, 32767 * 32767 * 4 = 4,294,705,156, still fits a 32-bit
    // size_t.
    if (!m_display.isOpen() || rect.isEmpty() || rect.width() > 32767 || rect.height() > 32767)
        return {};
    xcb_connection_t* connection = m_display.connection();
    const auto x = int16_t(rect.x());
    const auto y = int16_t(rect.y());
    const auto w = uint16_t(rect.width());
    const auto h = uint16_t(rect.height());
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (m_shmOffered && ensureSegment(bytes)) {
        XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(connection,
            xcb_shm_get_image(
                connection, drawable, x, y, w, h, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, m_shmSegment, 0),
            nullptr));
        if (!reply) return {};
        // The reply holds just size and depth; the pixels are in the segment, from offset 0.
        return imageFrom(
            static_cast<const uint8_t*>(m_shmAddress), reply->size, reply->depth, rect);
    }
    XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, x, y, w, h, ~0u), nullptr));
    if (!reply) return {};
    return imageFrom(xcb_get_image_data(reply.get()),
        size_t(xcb_get_image_data_length(reply.get())), reply->depth, rect);
}

QImage X11ImageReader::readWindow(xcb_window_t window, const QRect& rect, bool compositing)
{
    if (!compositing || !m_compositeOffered) return read(window, rect);
    // An empty optional means there is no pixmap and leads to the on-screen read. A null image
    // inside it means that reading the pixmap failed, and is returned as it is.
    std::optional<QImage> image = readPixmapOf(window, rect);
    // A window the compositor does not redirect has no pixmap of its own.
    return image ? *image : read(window, rect);
}

QImage X11ImageReader::readRedirected(xcb_window_t window, const QRect& rect)
{
    if (!m_compositeOffered) return {};
    // There is no fallback to the window itself here, because that would pick up whatever covers
    // it.
    return readPixmapOf(window, rect).value_or(QImage());
}

std::optional<QImage> X11ImageReader::readPixmapOf(xcb_window_t window, const QRect& rect)
{
    xcb_connection_t* connection = m_display.connection();
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    XcbReply<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_composite_name_window_pixmap_checked(connection, window, pixmap)));
    // After an error the id names nothing, so there is nothing to free.
    if (error) return std::nullopt;
    QImage image = read(pixmap, rect);
    // Frees only our name for the pixmap; the window keeps its contents. A resize gives the window
    // a new pixmap, so the name is fetched for each read and not kept.
    xcb_free_pixmap(connection, pixmap);
    xcb_flush(connection);
    return image;
}
