/*
 * Composes the picture of a root window area with this process's windows taken out. open()
 * subscribes to changes, handle() tells which events call for a new picture and marks the window
 * list stale, and compose() rebuilds that list when needed, reads the area and repaints the part
 * in m_own. The windows in m_beneath stay redirected, each with its own damage object, until
 * rebuild() drops them or the destructor releases them.
 */
#include "platform/X11AreaComposer.h"

#include "platform/X11Display.h"
#include "platform/X11ImageReader.h"

#include <QPainter>

#include <xcb/composite.h>
#include <xcb/xfixes.h>

#include <algorithm>

namespace {

// Window managers put a client one or two levels under its frame.
constexpr int kClientDepth = 2;
// A compositing manager draws shadows around our windows; they are left out
// with them.
constexpr int kShadowMargin = 32;

} // namespace

X11AreaComposer::X11AreaComposer(
    X11Display& display, X11ImageReader& reader, const QRect& area, qint64 ownPid, QImage backdrop)
    : m_display(display),
      m_reader(reader),
      m_area(area),
      m_ownPid(ownPid),
      m_backdrop(std::move(backdrop))
{
    // compose() draws the backdrop unscaled from the area's corner, so it must have exactly the
    // area's size.
    if (!m_backdrop.isNull() && m_backdrop.size() != area.size())
        m_backdrop
            = m_backdrop.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

X11AreaComposer::~X11AreaComposer()
{
    if (!m_display.isOpen()) return;
    xcb_connection_t* c = m_display.connection();
    for (const Beneath& beneath : m_beneath)
        release(beneath);
    if (m_rootDamage) xcb_damage_destroy(c, m_rootDamage);
    if (m_region) xcb_xfixes_destroy_region(c, m_region);
    xcb_flush(c);
}

bool X11AreaComposer::open()
{
    xcb_connection_t* c = m_display.connection();
    m_pidAtom = m_display.atom("_NET_WM_PID");
    // Windows appearing, moving, restacking and going: the picture may change.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_display.root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    const auto* damage = xcb_get_extension_data(c, &xcb_damage_id);
    const auto* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    // The structure events selected above arrive even when this fails; m_damageEvent then stays 0,
    // which switches off the damage branch in handle().
    if (!damage || !damage->present || !fixes || !fixes->present) return false;
    // Both extensions expect the client to negotiate a version before its other requests, so the
    // queries are needed although the numbers in the replies are not looked at.
    XcbReply<xcb_xfixes_query_version_reply_t> fixesVersion(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    XcbReply<xcb_damage_query_version_reply_t> damageVersion(
        xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    if (!fixesVersion || !damageVersion) return false;
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    m_rootDamage = xcb_generate_id(c);
    // At this level the server reports once when the damage stops being empty, then stays silent
    // until it is subtracted. Each report that is handled must therefore be followed by a
    // subtract.
    xcb_damage_create(c, m_rootDamage, m_display.root(), XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    m_region = xcb_generate_id(c);
    xcb_xfixes_create_region(c, m_region, 0, nullptr);
    xcb_flush(c);
    return true;
}

bool X11AreaComposer::handle(const xcb_generic_event_t* event)
{
    // The top bit only marks events sent by another client with SendEvent.
    const uint8_t type = event->response_type & 0x7F;
    if (m_damageEvent && type == m_damageEvent) {
        const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
        if (notify->damage == m_rootDamage) return rootChangeMatters();
        const auto it = std::find_if(m_beneath.begin(), m_beneath.end(),
            [&](const Beneath& beneath) { return beneath.damage == notify->damage; });
        // A report can still be queued for a damage object that rebuild() has destroyed.
        if (it == m_beneath.end()) return false;
        // Re-arms the report; the pixmap is read as a whole later.
        xcb_damage_subtract(m_display.connection(), it->damage, XCB_NONE, XCB_NONE);
        return true;
    }
    switch (type) {
    case XCB_CREATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    // The rebuild waits for compose(), so a burst of these events costs one rebuild.
    case XCB_GRAVITY_NOTIFY: m_stale = true; return true;
    default: return false;
    }
}

// Moves the collected root damage into m_region and tests whether any of it lies in the area but
// outside m_own. The subtract comes before every return, because without it no further root damage
// would be reported.
bool X11AreaComposer::rootChangeMatters()
{
    xcb_connection_t* c = m_display.connection();
    xcb_damage_subtract(c, m_rootDamage, XCB_NONE, m_region);
    // m_own may be outdated now, so the damage cannot be measured against it.
    if (m_stale) return true;
    XcbReply<xcb_xfixes_fetch_region_reply_t> region(
        xcb_xfixes_fetch_region_reply(c, xcb_xfixes_fetch_region(c, m_region), nullptr));
    if (!region) return true;
    const xcb_rectangle_t* rects = xcb_xfixes_fetch_region_rectangles(region.get());
    const int count = xcb_xfixes_fetch_region_rectangles_length(region.get());
    // With m_area 100x100 at (0,0) and m_own its left half, damage of 20x20 at (10,10) leaves
    // nothing and gives false; at (40,10) the columns 50 to 59 remain and give true.
    QRegion changed;
    for (int i = 0; i < count; ++i)
        changed += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    // Our own windows redrawing themselves change nothing we show.
    return !((changed & m_area) - m_own).isEmpty();
}

// Looks for our process id on the window itself and, level by level, on its descendants down to
// kClientDepth, since a window manager's frame does not carry the client's id. The answer is
// remembered until rebuild() finds the window gone.
bool X11AreaComposer::isOwn(xcb_window_t window)
{
    const auto known = m_ownership.find(window);
    if (known != m_ownership.end()) return known->second;
    xcb_connection_t* c = m_display.connection();
    QList<xcb_window_t> level { window };
    bool own = false;
    for (int depth = 0; depth <= kClientDepth && !own && !level.isEmpty(); ++depth) {
        // All requests of a level are sent before the first reply is awaited, so a level costs
        // about one round trip, not one per window.
        QList<xcb_get_property_cookie_t> pids;
        QList<xcb_query_tree_cookie_t> trees;
        for (const xcb_window_t w : level) {
            pids.append(xcb_get_property(c, 0, w, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1));
            if (depth < kClientDepth) trees.append(xcb_query_tree(c, w));
        }
        // The loop goes on after a match so that every reply is collected and freed.
        for (const auto& cookie : pids) {
            XcbReply<xcb_get_property_reply_t> pid(xcb_get_property_reply(c, cookie, nullptr));
            if (pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) >= 4
                && *static_cast<const uint32_t*>(xcb_get_property_value(pid.get()))
                    == uint32_t(m_ownPid))
                own = true;
        }
        QList<xcb_window_t> next;
        for (const auto& cookie : trees) {
            XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, cookie, nullptr));
            if (!tree) continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            next.append(QList<xcb_window_t>(
                children, children + xcb_query_tree_children_length(tree.get())));
        }
        level = std::move(next);
    }
    m_ownership[window] = own;
    return own;
}

void X11AreaComposer::release(const Beneath& beneath)
{
    xcb_connection_t* c = m_display.connection();
    xcb_damage_destroy(c, beneath.damage);
    // The mode must be the one rebuild() used for the redirection, or the server refuses the
    // request.
    xcb_composite_unredirect_window(c, beneath.window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
}

// Sorts the root's viewable children near the area into ours and others, then brings m_beneath in
// line. Windows still needed keep their redirection and damage object, new ones get both, and the
// rest are released.
void X11AreaComposer::rebuild()
{
    m_stale = false;
    xcb_connection_t* c = m_display.connection();
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, m_display.root()), nullptr));
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    for (int i = 0; i < count; ++i) {
        geometries.push_back(xcb_get_geometry(c, children[i]));
        attributes.push_back(xcb_get_window_attributes(c, children[i]));
    }
    const int margin = m_display.compositorRunning() ? kShadowMargin : 0;
    // Bottom to top, as the tree lists them.
    std::vector<Beneath> others;
    QRegion own;
    for (int i = 0; i < count; ++i) {
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, geometries[size_t(i)], nullptr));
        XcbReply<xcb_get_window_attributes_reply_t> attribute(
            xcb_get_window_attributes_reply(c, attributes[size_t(i)], nullptr));
        // A window destroyed since the tree was read has no reply, and an input-only window has no
        // pixels.
        if (!geometry || !attribute || attribute->map_state != XCB_MAP_STATE_VIEWABLE
            || attribute->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        // X gives the size without the border but the position of the border's outer corner. A
        // 100x50 window at (10,10) with border 2 covers 104x54 from (10,10); a margin of 32 makes
        // its reach 168x118 from (-22,-22).
        const int border = geometry->border_width;
        const QRect rect(
            geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
        const QRect reach = rect.adjusted(-margin, -margin, margin, margin);
        if (!reach.intersects(m_area)) continue;
        if (isOwn(children[i]))
            own += reach;
        else
            others.push_back({ children[i], rect, 0 });
    }
    m_own = own & m_area;
    std::vector<Beneath> needed;
    for (Beneath& other : others) {
        // Windows clear of m_own are already right in the picture read from the root, so they need
        // no redirection.
        if (!m_own.intersects(other.rect)) continue;
        const auto kept = std::find_if(m_beneath.begin(), m_beneath.end(),
            [&](const Beneath& beneath) { return beneath.window == other.window; });
        if (kept != m_beneath.end()) {
            other.damage = kept->damage;
            // Taking kept entries out leaves in m_beneath just those to release after the loop.
            m_beneath.erase(kept);
        } else {
            // Damage first, so the redraw that the redirection asks for counts.
            other.damage = xcb_generate_id(c);
            xcb_damage_create(c, other.damage, other.window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_composite_redirect_window(c, other.window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        }
        needed.push_back(other);
    }
    for (const Beneath& gone : m_beneath)
        release(gone);
    m_beneath = std::move(needed);
    // Forget windows that are no longer there.
    std::erase_if(m_ownership, [&](const auto& entry) {
        // The server may give a destroyed window's id to a new window, which would then inherit
        // the old answer.
        return std::find(children, children + count, entry.first) == children + count;
    });
    xcb_flush(c);
}

QImage X11AreaComposer::compose()
{
    if (m_stale) rebuild();
    QImage image = m_reader.read(m_display.root(), m_area);
    if (image.isNull() || m_own.isEmpty()) return image;
    QPainter painter(&image);
    // From here on everything is given in root coordinates, the clip included: with the area at
    // (200,100), root pixel (210,120) lands on image pixel (10,20).
    painter.translate(-m_area.topLeft());
    painter.setClipRegion(m_own);
    if (m_backdrop.isNull())
        painter.fillRect(m_area, Qt::black);
    else
        painter.drawImage(m_area.topLeft(), m_backdrop);
    const QRect bounds = m_own.boundingRect();
    for (const Beneath& beneath : m_beneath) {
        const QRect part = beneath.rect & bounds;
        if (part.isEmpty()) continue;
        // The read is relative to the window's outer corner: for a window at (150,80), a part
        // starting at (200,100) is read from (50,20).
        const QImage pixels
            = m_reader.readRedirected(beneath.window, part.translated(-beneath.rect.topLeft()));
        // A window going away mid-read: its change notice brings the next frame.
        if (pixels.isNull()) return {};
        // Later windows lie higher in the stack, so each one rightly paints over those before it.
        painter.drawImage(part.topLeft(), pixels);
    }
    return image;
}
