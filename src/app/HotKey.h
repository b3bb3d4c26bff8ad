#pragma once

#include <QObject>
#include <Qt>

class HotKeyGrabber;

// One system-wide key combination. Creating it registers it; destroying it
// unregisters it. A press emits activated() on a later turn of the main
// event loop, never inside the event dispatch.
class HotKey final : public QObject {
    Q_OBJECT
public:
    HotKey(HotKeyGrabber& grabber, quint32 keySym, Qt::KeyboardModifiers modifiers,
        QObject* parent = nullptr);
    ~HotKey() override;

    quint32 id() const { return m_id; }
    // False when the combination could not be had (another program holds it).
    bool isRegistered() const { return m_registered; }

    // A press of the combination registered under `pressedId`: true (and
    // activated() queued) only when it is this hot key's.
    bool handle(quint32 pressedId);

Q_SIGNALS:
    void activated();

private:
    static quint32 s_nextId;

    HotKeyGrabber& m_grabber;
    const quint32 m_id;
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
