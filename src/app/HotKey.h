#pragma once

#include <QObject>
#include <Qt>

#include <functional>

class HotKeyGrabber;

// One system-wide key combination. Creating it registers it; destroying it
// unregisters it. A press runs the action on a later turn of the main event
// loop, never inside the event dispatch.
class HotKey final : public QObject {
    Q_OBJECT
public:
    HotKey(HotKeyGrabber& grabber, quint32 keySym, Qt::KeyboardModifiers modifiers,
        std::function<void()> action, QObject* parent = nullptr);
    ~HotKey() override;

    quint32 id() const { return m_id; }
    // False when the combination could not be had (another program holds it).
    bool isRegistered() const { return m_registered; }

    // A press of the combination registered under `pressedId`: true (and
    // the action queued) only when it is this hot key's.
    bool handle(quint32 pressedId);

private:
    static quint32 s_nextId;

    HotKeyGrabber& m_grabber;
    const quint32 m_id;
    std::function<void()> m_action;
    bool m_registered = false;
};

// X keysyms of the program's combinations.
namespace KeySymbol {
inline constexpr quint32 a = 0x61;
inline constexpr quint32 h = 0x68;
inline constexpr quint32 n = 0x6e;
inline constexpr quint32 s = 0x73;
inline constexpr quint32 digit1 = 0x31;
inline constexpr quint32 digit2 = 0x32;
inline constexpr quint32 digit3 = 0x33;
} // namespace KeySymbol
