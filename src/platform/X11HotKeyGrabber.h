#pragma once

#include "platform/HotKeyGrabber.h"
#include "platform/KeyRepeatFilter.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

struct _XCBKeySymbols;

// Hot keys grabbed on the X root window over a connection of their own, so
// they work whatever Qt's platform plugin is. Each combination is grabbed
// also with Num Lock and Caps Lock on. Grab errors come back as replies of
// checked requests: a taken combination leaves that hot key inactive, and
// no X error handler ever runs.
class X11HotKeyGrabber final : public HotKeyGrabber {
    Q_OBJECT
public:
    // Connects to `display` (empty: $DISPLAY). Without a server every grab
    // fails quietly.
    explicit X11HotKeyGrabber(const QString& display = {}, QObject* parent = nullptr);
    ~X11HotKeyGrabber() override;

    bool isConnected() const;
    bool grab(quint32 id, quint32 keySym, Qt::KeyboardModifiers modifiers) override;
    void release(quint32 id) override;

private:
    struct Entry {
        quint32 keySym = 0;
        quint16 modifiers = 0;
        std::vector<quint8> keyCodes; // the key's codes when last grabbed
        bool grabbed = false;
    };
    // (key code, modifier mask) pairs as the server grabs them.
    using Combinations = std::set<std::pair<quint8, quint16>>;

    void readEvents();
    void handleEvent(const xcb_generic_event_t* event);
    std::vector<quint8> keyCodesFor(quint32 keySym) const;
    static Combinations combinations(
        quint16 modifiers, const std::vector<quint8>& keyCodes, quint16 numLockMask);
    static Combinations combinations(const Entry& entry, quint16 numLockMask);
    bool grabCombinations(
        quint16 modifiers, const std::vector<quint8>& keyCodes, quint16 numLockMask);
    void ungrabCombinations(const Combinations& old, const Combinations& keep);
    void regrabAll();
    void findNumLockMask();

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    _XCBKeySymbols* m_symbols = nullptr;
    quint16 m_numLockMask = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<quint32, Entry> m_entries;
    KeyRepeatFilter m_repeats;
};
