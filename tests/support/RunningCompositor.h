#pragma once

#include "platform/X11Display.h"

#include <QProcess>
#include <QTest>

#include <tuple>

// `xcompmgr -c` on the current display for the life of the object. Ready
// once it owns the compositing manager's selection; gone once it has let
// it go again.
class RunningCompositor {
public:
    RunningCompositor()
    {
        m_process.start(QStringLiteral("xcompmgr"), { QStringLiteral("-c") });
        m_ready = m_process.waitForStarted(10000) && QTest::qWaitFor(isRunning, 20000);
    }
    ~RunningCompositor()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        m_process.waitForFinished(10000);
        // The next test may start its own at once.
        std::ignore = QTest::qWaitFor([] { return !isRunning(); }, 10000);
    }
    RunningCompositor(const RunningCompositor&) = delete;
    RunningCompositor& operator=(const RunningCompositor&) = delete;

    bool isReady() const { return m_ready; }

    // A compositing manager owns _NET_WM_CM_S0.
    static bool isRunning()
    {
        X11Display display;
        if (!display.isOpen()) return false;
        const xcb_atom_t atom = display.atom("_NET_WM_CM_S0");
        XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
            display.connection(), xcb_get_selection_owner(display.connection(), atom), nullptr));
        return reply && reply->owner != XCB_NONE;
    }

private:
    QProcess m_process;
    bool m_ready = false;
};
