#pragma once

#include "platform/LiveStream.h"

#include <memory>

// A live stream on a thread of its own with its own X connection: MIT-SHM
// where offered, XDamage to read only when the source changed (else a
// comparison with the previous frame), at most the configured rate. A
// window is redirected (X Composite, automatic) while the stream runs and
// read from its own pixmap, so what covers it does not matter; a display
// area leaves out this process's windows (X11AreaComposer). A window that
// is destroyed or a connection that breaks ends the stream.
class X11LiveStream final : public LiveStream {
    Q_OBJECT
public:
    explicit X11LiveStream(QObject* parent = nullptr);
    ~X11LiveStream() override;

    void start(const Source& source) override;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};
