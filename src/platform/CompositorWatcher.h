#pragma once

#include <QObject>
#include <QTimer>

// Whether a compositing manager runs (it owns the _NET_WM_CM_S<screen>
// selection); in a Wayland session one always does. Translucent paper,
// rounded corners and opacity animations need one; without it windows are
// opaque with a rounded mask.
class CompositorWatcher : public QObject {
    Q_OBJECT
public:
    explicit CompositorWatcher(QObject* parent = nullptr);

    bool isCompositing() const { return m_compositing; }

    // True in a Wayland session; otherwise asks the X server now, false
    // without an X11 connection.
    static bool compositorRunning();

Q_SIGNALS:
    void compositingChanged(bool compositing);

private:
    void poll();

    QTimer m_timer;
    bool m_compositing;
};
