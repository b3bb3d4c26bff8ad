#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Tells when an XEmbed system tray takes the screen: its manager announces
// itself as the new owner of _NET_SYSTEM_TRAY_Sn on the root window, so the
// tray is known without asking the X server again and again. Only on X11;
// elsewhere nothing is watched.
class SystemTrayWatcher final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemTrayWatcher)
public:
    explicit SystemTrayWatcher(QObject* parent = nullptr);
    ~SystemTrayWatcher() override;

    bool isWatching() const { return m_root != 0; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    // From the event loop, after the announcement.
    void trayAnnounced();

private:
    quint32 m_root = 0;
    quint32 m_managerAtom = 0;
    quint32 m_selectionAtom = 0;
};
