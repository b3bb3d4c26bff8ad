#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

// Tells when a window manager takes over the screen (it announces itself as
// the new owner of WM_Sn, or the root window's _NET_SUPPORTING_WM_CHECK
// changes): at login when the program starts beside it, and when one
// replaces another or starts again after a crash. A window manager that is still starting may drop
// map requests it receives meanwhile, so the signal comes again a little later: windows that are
// still neither mapped nor managed then ask again.
class WindowManagerWatcher final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowManagerWatcher)
public:
    explicit WindowManagerWatcher(QObject* parent = nullptr);
    ~WindowManagerWatcher() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void windowManagerChanged();

private:
    bool isTakeOver(const void* xcbEvent) const;

    quint32 m_root = 0;
    quint32 m_checkAtom = 0;
    quint32 m_managerAtom = 0;
    quint32 m_selectionAtom = 0;
    int m_repeats = 0;
    QTimer m_again;
};
