#pragma once

#include "platform/X11Display.h"

#include <QProcess>
#include <QTest>

// `xcompmgr -c` for as long as the object lives; isRunning() once it owns
// the compositing-manager selection.
class RunningCompositor {
public:
    RunningCompositor()
    {
        m_process.start(QStringLiteral("xcompmgr"), { QStringLiteral("-c") });
        if (!m_process.waitForStarted(10000)) return;
        m_running = QTest::qWaitFor([] { return X11Display().compositorRunning(); }, 20000);
    }
    ~RunningCompositor()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        m_process.waitForFinished(10000);
        // The next test starts without one.
        [[maybe_unused]] const bool gone
            = QTest::qWaitFor([] { return !X11Display().compositorRunning(); }, 10000);
    }
    RunningCompositor(const RunningCompositor&) = delete;
    RunningCompositor& operator=(const RunningCompositor&) = delete;

    bool isRunning() const { return m_running; }

private:
    QProcess m_process;
    bool m_running = false;
};
