#pragma once

#include "common/Clock.h"

#include <QString>

#include <memory>

class DesktopNotifications;

// Saves fail silently, but not for ever: a failure is logged, and when the
// notes have not been saved for 30 s since the first failure the user is
// told once: which file, why, and what to do. A save that succeeds starts the
// count again.
class SaveFailureNotice final {
public:
    SaveFailureNotice(Clock& clock, DesktopNotifications* notifications, const QString& filePath);
    ~SaveFailureNotice();
    SaveFailureNotice(const SaveFailureNotice&) = delete;
    SaveFailureNotice& operator=(const SaveFailureNotice&) = delete;

    void saveFinished(bool saved, const QString& error);

    // The notification's summary, and its body: the file, the reason, what
    // the user can do (plain text; the notifications escape it).
    static QString summary();
    static QString body(const QString& filePath, const QString& error);
    static constexpr double kGraceSeconds = 30;

private:
    void tell();

    Clock& m_clock;
    DesktopNotifications* m_notifications;
    QString m_filePath;
    std::unique_ptr<Clock::Timer> m_timer;
    QString m_lastError;
    bool m_failing = false;
    bool m_told = false;
};
