#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

// Whether a compositing manager runs (it owns the _NET_WM_CM_S<screen>
// selection); in a Wayland session one always does. Translucent paper,
// rounded corners and opacity animations need one; without it windows are
// opaque with a rounded mask. The X server tells us when the selection
// changes hands (XFixes); without that extension we ask every few seconds.
class CompositorWatcher final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompositorWatcher)
public:
    explicit CompositorWatcher(QObject* parent = nullptr);
    ~CompositorWatcher() override;

    bool isCompositing() const { return m_compositing; }

    // True in a Wayland session; otherwise asks the X server now, false
    // without an X11 connection.
    static bool compositorRunning();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void compositingChanged(bool compositing);

private:
    void poll();
    bool watchSelection();

    QTimer m_timer;
    bool m_compositing;
    quint32 m_selection = 0;
    quint8 m_fixesEvent = 0;
    bool m_filtering = false;
};
