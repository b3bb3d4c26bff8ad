#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <unordered_map>
#include <vector>

class X11Display;
class X11ImageReader;

// An area of the root window as it would look without this process's
// windows. The screen is read as it is; where our windows lie, the area is
// rebuilt from the backdrop and, bottom to top, the other top-level windows
// there, each read from its own pixmap (redirected for as long as it is
// needed). Lives on the stream's thread with the stream's connection.
class X11AreaComposer {
public:
    X11AreaComposer(X11Display& display, X11ImageReader& reader, const QRect& area, qint64 ownPid,
        QImage backdrop);
    ~X11AreaComposer();
    X11AreaComposer(const X11AreaComposer&) = delete;
    X11AreaComposer& operator=(const X11AreaComposer&) = delete;

    // Watches the root's children and damage; false without Damage (then
    // only polling tells of changes).
    [[nodiscard]] bool open();
    // Whether `event` may have changed the area's picture.
    bool handle(const xcb_generic_event_t* event);
    QImage compose();

private:
    struct Beneath {
        xcb_window_t window = XCB_WINDOW_NONE;
        QRect rect; // in root pixels, border included
        xcb_damage_damage_t damage = 0;
    };

    void rebuild();
    bool isOwn(xcb_window_t window);
    void release(const Beneath& beneath);
    bool rootChangeMatters();

    X11Display& m_display;
    X11ImageReader& m_reader;
    QRect m_area;
    qint64 m_ownPid;
    QImage m_backdrop;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    uint8_t m_damageEvent = 0;
    xcb_damage_damage_t m_rootDamage = 0;
    xcb_xfixes_region_t m_region = 0;
    bool m_stale = true;
    // Our windows over the area.
    QRegion m_own;
    // Bottom to top.
    std::vector<Beneath> m_beneath;
    std::unordered_map<xcb_window_t, bool> m_ownership;
};
