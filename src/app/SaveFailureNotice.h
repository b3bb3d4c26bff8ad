#pragma once

#include "common/Clock.h"

#include <QString>

#include <memory>

class DesktopNotifications;

// Saves fail silently, but not for ever: a failure is logged, and when the
// notes have not been saved for 30 s since the first failure the user is
// told once. A save that succeeds starts the count again.
class SaveFailureNotice final {
public:
    SaveFailureNotice(Clock& clock, DesktopNotifications* notifications);
    ~SaveFailureNotice();
    SaveFailureNotice(const SaveFailureNotice&) = delete;
    SaveFailureNotice& operator=(const SaveFailureNotice&) = delete;

    void saveFinished(bool saved, const QString& error);

    // The notification's summary; its body is the reason.
    static QString summary();
    static constexpr double kGraceSeconds = 30;

private:
    void tell();

    Clock& m_clock;
    DesktopNotifications* m_notifications;
    std::unique_ptr<Clock::Timer> m_timer;
    QString m_lastError;
    bool m_failing = false;
    bool m_told = false;
};
