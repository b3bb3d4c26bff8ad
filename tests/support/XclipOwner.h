#pragma once

#include "platform/X11Connection.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// The window that owns the clipboard, as the X server says; none without one.
inline xcb_window_t clipboardOwner()
{
    xcb_connection_t* c = X11Connection::qtConnection();
    const xcb_atom_t clipboard = X11Connection::atom(c, "CLIPBOARD");
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr),
        &std::free);
    return reply ? reply->owner : xcb_window_t(XCB_NONE);
}

// xclip owning the clipboard with `bytes` as `type`, for as long as it lives.
class XclipOwner {
public:
    XclipOwner(const QString& folder, const QByteArray& bytes, const QString& type)
    {
        QFile file(folder + QStringLiteral("/offered"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const xcb_window_t before = clipboardOwner();
        m_process.start(QStringLiteral("xclip"),
            { QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                QStringLiteral("-t"), type, QStringLiteral("-i"), file.fileName() });
        EXPECT_TRUE(m_process.waitForStarted(10000));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                m_window = clipboardOwner();
                return m_window != XCB_NONE && m_window != before;
            },
            20000))
            << "xclip never took the clipboard";
    }
    // Gone once the X server has taken its window's ownership away: the
    // next xclip may well get the same window id.
    ~XclipOwner()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return clipboardOwner() != m_window; }, 20000))
            << "the X server still gives the clipboard to xclip's window";
    }

private:
    QProcess m_process;
    xcb_window_t m_window = XCB_NONE;
};
