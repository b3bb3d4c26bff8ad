#pragma once

#include "platform/HotKeyGrabber.h"
#include "platform/KeyRepeatFilter.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <map>
#include <memory>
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
        std::vector<quint8> keyCodes; // grabbed codes, empty while inactive
    };

    void readEvents();
    void handleEvent(const xcb_generic_event_t* event);
    bool grabEntry(Entry& entry);
    void ungrabEntry(Entry& entry);
    void regrabAll();
    quint16 lockVariants(int index) const;
    void findNumLockMask();

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    _XCBKeySymbols* m_symbols = nullptr;
    quint16 m_numLockMask = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<quint32, Entry> m_entries;
    KeyRepeatFilter m_repeats;
};
