/*
 * Asks the X server for key combinations on the root window and turns the presses it reports into
 * pressed() signals. grab() translates a keysym into key codes, widens them by the lock states and
 * requests every variant, while m_entries records the outcome. Events come in through the
 * notifier, readEvents() and handleEvent(), which calls regrabAll() when the keyboard mapping
 * changes. Granted combinations are not stored but worked out again from the entry and the Num
 * Lock mask, so undoing a grab needs the mask it was made with.
 */
#include "platform/X11HotKeyGrabber.h"

#include "platform/X11Connection.h"

#include "platform/PlatformLog.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace {

constexpr quint32 kNumLockKeySym = 0xff7f;
// Modifiers that tell combinations apart; lock states are not among them.
constexpr quint16 kRelevantModifiers
    = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// Ctrl+Alt becomes 0x4 | 0x8 = 0xc. Qt modifiers without a line here, such as the keypad flag, are
// dropped.
quint16 xModifiers(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
    return mask;
}

// xcb's replies and errors are malloc'ed.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPointer = std::unique_ptr<T, FreeDeleter>;

} // namespace

X11HotKeyGrabber::X11HotKeyGrabber(const QString& display, QObject* parent) : HotKeyGrabber(parent)
{
    const QByteArray name = display.toLocal8Bit();
    const X11Connection::OwnConnection own = X11Connection::connectTo(name);
    if (!own.connection) {
        qCWarning(lcX11) << "no global hot keys";
        return;
    }
    m_connection = own.connection;
    m_root = own.screen->root;
    m_symbols = xcb_key_symbols_alloc(m_connection);
    // Needs m_symbols, and has to run before the first grab because the mask is part of the
    // combinations requested.
    findNumLockMask();
    m_notifier = std::make_unique<QSocketNotifier>(
        xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11HotKeyGrabber::readEvents);
}

X11HotKeyGrabber::~X11HotKeyGrabber()
{
    if (!m_connection) return;
    m_notifier.reset();
    for (auto& [id, entry] : m_entries) {
        if (entry.grabbed) ungrabCombinations(combinations(entry, m_numLockMask), {});
    }
    xcb_flush(m_connection);
    // The symbol table was allocated for this connection, so it is freed before the connection
    // closes.
    xcb_key_symbols_free(m_symbols);
    xcb_disconnect(m_connection);
}

bool X11HotKeyGrabber::isConnected() const
{
    return m_connection != nullptr;
}

bool X11HotKeyGrabber::grab(quint32 id, quint32 keySym, Qt::KeyboardModifiers modifiers)
{
    // Makes a second grab under the same id replace the first; emplace() below would otherwise
    // leave the old entry in place.
    release(id);
    Entry entry { keySym, xModifiers(modifiers), keyCodesFor(keySym), false };
    entry.grabbed = grabCombinations(entry.modifiers, entry.keyCodes, m_numLockMask);
    const bool grabbed = entry.grabbed;
    // A refused entry is stored too, so regrabAll() can try it again once its key codes or the Num
    // Lock mask change.
    m_entries.emplace(id, std::move(entry));
    // Replies of the checks may have queued events behind them.
    readEvents();
    return grabbed;
}

void X11HotKeyGrabber::release(quint32 id)
{
    const auto it = m_entries.find(id);
    if (it == m_entries.end()) return;
    if (it->second.grabbed) ungrabCombinations(combinations(it->second, m_numLockMask), {});
    m_entries.erase(it);
    if (m_connection) xcb_flush(m_connection);
}

// One keysym may sit on several keys, so all their codes are returned. An empty result, for a
// keysym the layout lacks, makes grabCombinations() fail without a request.
std::vector<quint8> X11HotKeyGrabber::keyCodesFor(quint32 keySym) const
{
    std::vector<quint8> keyCodes;
    if (!m_connection) return keyCodes;
    XcbPointer<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(m_symbols, keySym));
    if (!codes) return keyCodes;
    for (const xcb_keycode_t* code = codes.get(); *code != XCB_NO_SYMBOL; ++code)
        keyCodes.push_back(*code);
    return keyCodes;
}

X11HotKeyGrabber::Combinations X11HotKeyGrabber::combinations(
    quint16 modifiers, const std::vector<quint8>& keyCodes, quint16 numLockMask)
{
    // The server compares the modifier state exactly, so each lock state needs a grab of its own.
    // For Ctrl (0x4) with Caps Lock 0x2 and Num Lock 0x10 the masks are 0x4, 0x6, 0x14 and 0x16.
    // With a Num Lock mask of 0 only 0x4 and 0x6 remain, since the set drops duplicates.
    const quint16 variants[]
        = { 0, XCB_MOD_MASK_LOCK, numLockMask, quint16(XCB_MOD_MASK_LOCK | numLockMask) };
    Combinations result;
    for (const quint8 code : keyCodes) {
        for (const quint16 variant : variants)
            result.insert({ code, quint16(modifiers | variant) });
    }
    return result;
}

X11HotKeyGrabber::Combinations X11HotKeyGrabber::combinations(
    const Entry& entry, quint16 numLockMask)
{
    return combinations(entry.modifiers, entry.keyCodes, numLockMask);
}

bool X11HotKeyGrabber::grabCombinations(
    quint16 modifiers, const std::vector<quint8>& keyCodes, quint16 numLockMask)
{
    if (!m_connection || keyCodes.empty()) return false;
    const Combinations wanted = combinations(modifiers, keyCodes, numLockMask);
    // All requests are sent before the first one is checked, so the answers come back together
    // instead of costing a round trip for each combination.
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto& [code, mask] : wanted) {
        cookies.push_back(xcb_grab_key_checked(
            m_connection, 1, m_root, mask, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool allGranted = true;
    for (const xcb_void_cookie_t cookie : cookies) {
        XcbPointer<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        if (!error) continue;
        allGranted = false;
        // BadAccess: another program has grabbed the combination already.
        qCWarning(lcHotKey).nospace()
            << "hot key with key code " << int(keyCodes.front()) << " and modifiers 0x" << Qt::hex
            << modifiers << Qt::dec << " refused (X error " << error->error_code
            << (error->error_code == XCB_ACCESS ? ", held by another program)" : ")");
    }
    if (!allGranted) {
        // Someone else holds the combination: keep none of it, so the other
        // program keeps getting every variant.
        ungrabCombinations(wanted, {});
    }
    return allGranted;
}

// Gives up what is in `old` but not in `keep`; an empty `keep` gives up everything in `old`.
void X11HotKeyGrabber::ungrabCombinations(const Combinations& old, const Combinations& keep)
{
    if (!m_connection) return;
    // Ungrabbing a combination we do not hold is harmless; its error is
    // dropped with the reply.
    for (const auto& [code, mask] : old) {
        if (keep.contains({ code, mask })) continue;
        // Were the request unchecked, its error would turn up among the events that readEvents()
        // takes.
        xcb_discard_reply(
            m_connection, xcb_ungrab_key_checked(m_connection, code, m_root, mask).sequence);
    }
}

void X11HotKeyGrabber::regrabAll()
{
    // Mapping notifications come often (XTest and many keyboards send one
    // when the typing device changes) and rarely change our keys. Releasing
    // and grabbing again would lose the keys pressed in between, so grab
    // only what changed, the new combinations before the old go.
    const quint16 oldNumLockMask = m_numLockMask;
    // Overwrites m_numLockMask. The previous value is saved above because the combinations held so
    // far can only be worked out with it.
    findNumLockMask();
    for (auto& [id, entry] : m_entries) {
        std::vector<quint8> keyCodes = keyCodesFor(entry.keySym);
        if (keyCodes == entry.keyCodes && m_numLockMask == oldNumLockMask) continue;
        // Has to be computed before entry.keyCodes is replaced. If Num Lock moves from 0x10 to
        // 0x20, a Ctrl entry holds masks 0x4, 0x6, 0x14 and 0x16 and now wants 0x4, 0x6, 0x24 and
        // 0x26. The server lets a client repeat its own grab, so the shared ones raise no error.
        const Combinations old
            = entry.grabbed ? combinations(entry, oldNumLockMask) : Combinations {};
        const bool grabbed = grabCombinations(entry.modifiers, keyCodes, m_numLockMask);
        entry.keyCodes = std::move(keyCodes);
        entry.grabbed = grabbed;
        // In that example only 0x14 and 0x16 are given up. After a refusal `keep` is empty and all
        // the old combinations go, in line with `grabbed` being false.
        ungrabCombinations(old, grabbed ? combinations(entry, m_numLockMask) : Combinations {});
    }
    // The filter is fed key codes, and those may now belong to other keys.
    m_repeats.reset();
    xcb_flush(m_connection);
}

void X11HotKeyGrabber::findNumLockMask()
{
    m_numLockMask = 0;
    XcbPointer<xcb_keycode_t> numLock(xcb_key_symbols_get_keycode(m_symbols, kNumLockKeySym));
    if (!numLock) return;
    XcbPointer<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(
        m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!mapping) return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The map is a flat array with one row of `perModifier` codes for each of the eight modifiers.
    // With four codes a row, a match at index 17 is in row 4 (4 * 4 + 1) and gives 1 << 4 = 0x10.
    // Unused slots hold 0 and are skipped. The mask stays 0 when Num Lock is bound to no modifier.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            for (const xcb_keycode_t* n = numLock.get(); code && *n != XCB_NO_SYMBOL; ++n) {
                if (*n == code) {
                    m_numLockMask = quint16(1u << modifier);
                    return;
                }
            }
        }
    }
}

void X11HotKeyGrabber::readEvents()
{
    if (!m_connection) return;
    // handleEvent() may wait for replies in regrabAll(), which can queue further events. The loop
    // takes those as well before it ends; the notifier would not report them, as they have already
    // left the socket.
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_connection)) {
        XcbPointer<xcb_generic_event_t> event(raw);
        handleEvent(event.get());
    }
    if (xcb_connection_has_error(m_connection)) {
        // The server went away: stay quiet instead of spinning on a dead
        // socket.
        qCWarning(lcX11) << "lost the X connection - global hot keys stop working";
        m_notifier->setEnabled(false);
    }
}

void X11HotKeyGrabber::handleEvent(const xcb_generic_event_t* event)
{
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS: {
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // Holding a key makes the server send further presses. The filter decides from key code
        // and time whether this one counts, which is why releases are passed to it too.
        if (!m_repeats.press(press->detail, press->time)) return;
        // Removes lock and mouse button bits: Ctrl with Num Lock on arrives as 0x14, and 0x14 &
        // 0x4d leaves the 0x4 stored in the entry.
        const quint16 modifiers = press->state & kRelevantModifiers;
        for (const auto& [id, entry] : m_entries) {
            if (!entry.grabbed || entry.modifiers != modifiers) continue;
            for (const quint8 code : entry.keyCodes) {
                if (code == press->detail) {
                    Q_EMIT pressed(id);
                    // Leaving right after the signal matters: a slot may call grab() or release(),
                    // which change the map this loop walks through.
                    return;
                }
            }
        }
        return;
    }
    case XCB_KEY_RELEASE: {
        const auto* release = reinterpret_cast<const xcb_key_release_event_t*>(event);
        m_repeats.release(release->detail, release->time);
        return;
    }
    case XCB_MAPPING_NOTIFY: {
        auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(
            const_cast<xcb_generic_event_t*>(event));
        // Pointer mappings do not concern keys. Modifier mappings go on, since they can move Num
        // Lock. The symbol table is refreshed first because regrabAll() looks key codes up in it.
        if (mapping->request == XCB_MAPPING_POINTER) return;
        xcb_refresh_keyboard_mapping(m_symbols, mapping);
        regrabAll();
        return;
    }
    default: return;
    }
}
