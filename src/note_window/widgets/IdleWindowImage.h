#pragma once

#include "common/Clock.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;
class QWindow;

// Gives back the image a shown X11 window keeps of itself (a shared-memory
// segment as large as the window) once it has drawn nothing for a while.
// The next change or expose of the window draws it afresh into a new one.
class IdleWindowImage final : public QObject {
    Q_OBJECT
public:
    // `window` is a top-level widget and this object's parent.
    IdleWindowImage(QWidget& window, Clock& clock, double idleSeconds);
    ~IdleWindowImage() override;

    bool isReleased() const { return m_released; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restartIdleWait();
    void timerFired();
    void release();
    void watchHandle();

    QWidget& m_window;
    Clock& m_clock;
    double m_idleSeconds;
    std::unique_ptr<Clock::Timer> m_timer;
    QPointer<QWindow> m_handle;
    bool m_drewSinceTimer = false;
    bool m_released = false;
};
