#include "platform/ClipboardReader.h"

#include "platform/X11Connection.h"
#include "support/TemporaryDirectory.h"
#include "support/XclipOwner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A client of its own that takes the clipboard and never reads a request.
class SilentOwner {
public:
    SilentOwner() : m_c(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(
            m_c, m_window, X11Connection::internAtom(m_c, "CLIPBOARD", false), XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }
    ~SilentOwner() { xcb_disconnect(m_c); }
    xcb_window_t window() const { return m_window; }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_window = 0;
};

QByteArray lines(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size + 64);
    for (int n = 0; bytes.size() < size; ++n)
        bytes += "line " + QByteArray::number(n) + " of the offered text, \xc3\xa9t\xc3\xa9\n";
    return bytes;
}

struct Offered {
    const char* name;
    QByteArray bytes;
    QString type;
    QStringList wanted;
};

} // namespace

// Read from the event loop, whole and exact: a short text, ones larger than
// the owner puts in one property (sent incrementally), and a format of
// the program's own under its MIME name.
TEST(ClipboardReader, ReadsWhatAnotherProgramOffersFromTheEventLoop)
{
    ASSERT_NE(X11Connection::qtConnection(), nullptr);
    const QStringList plain { QStringLiteral("text/plain") };
    const QString own = QStringLiteral("application/x-test-rich");
    const Offered cases[] = {
        { "short text", QByteArray("caf\xc3\xa9 \xe2\x9c\x93 done"), QStringLiteral("UTF8_STRING"),
            plain },
        { "3 MB of lines", lines(3 * 1024 * 1024), QStringLiteral("UTF8_STRING"), plain },
        // Characters of two, three and four bytes: the pieces are cut inside them.
        { "3 MB of wide characters",
            QByteArray("\xc3\xa9\xe2\x9c\x93\xf0\x9f\x98\x80").repeated(349525),
            QStringLiteral("UTF8_STRING"), plain },
        { "own format before text", QByteArray("{\\rtf1 x}\0y", 11), own, { own, plain[0] } },
    };
    TemporaryDirectory folder;
    for (const Offered& offered : cases) {
        SCOPED_TRACE(offered.name);
        XclipOwner owner(folder.path(), offered.bytes, offered.type);
        ClipboardReader reader;
        QByteArray got;
        QString gotText;
        int ready = 0;
        QObject::connect(&reader, &ClipboardReader::ready, &reader, [&](const QMimeData& data) {
            got = data.data(offered.type == own ? own : QStringLiteral("text/plain"));
            gotText = data.text();
            ++ready;
        });
        QSignalSpy abandoned(&reader, &ClipboardReader::abandoned);
        reader.read(offered.wanted);
        // Not within the call: Qt's clipboard would have answered in it.
        EXPECT_EQ(ready, 0);
        EXPECT_TRUE(reader.isReading());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready > 0; }, 30000));
        EXPECT_EQ(ready, 1);
        EXPECT_FALSE(reader.isReading());
        EXPECT_TRUE(abandoned.isEmpty());
        if (offered.type == own)
            EXPECT_EQ(got, offered.bytes);
        else
            EXPECT_EQ(gotText, QString::fromUtf8(offered.bytes));
    }
}

// What offers no text we read ourselves (here HTML only) comes through Qt's
// clipboard, as before.
TEST(ClipboardReader, LeavesOtherFormatsToQt)
{
    ASSERT_NE(X11Connection::qtConnection(), nullptr);
    TemporaryDirectory folder;
    XclipOwner owner(folder.path(), "<b>bold</b>", QStringLiteral("text/html"));
    ClipboardReader reader;
    QString html;
    int ready = 0;
    QObject::connect(&reader, &ClipboardReader::ready, &reader, [&](const QMimeData& data) {
        html = data.html();
        ++ready;
    });
    reader.read({ QStringLiteral("text/plain") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready > 0; }, 30000));
    EXPECT_EQ(html, QStringLiteral("<b>bold</b>"));
}

// An owner that never answers is given up on once the time is out; the
// paste is abandoned and nothing waits for Qt's own longer read.
TEST(ClipboardReader, GivesUpOnAnOwnerThatNeverAnswers)
{
    ASSERT_NE(X11Connection::qtConnection(), nullptr);
    SilentOwner owner;
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboardOwner() == owner.window(); }, 20000));
    ClipboardReader reader;
    reader.selectionReader().setTimeout(std::chrono::milliseconds(300));
    int ready = 0;
    QObject::connect(&reader, &ClipboardReader::ready, &reader, [&] { ++ready; });
    QSignalSpy abandoned(&reader, &ClipboardReader::abandoned);
    QElapsedTimer took;
    took.start();
    reader.read({ QStringLiteral("text/plain") });
    EXPECT_TRUE(reader.isReading());
    ASSERT_TRUE(abandoned.wait(30000));
    EXPECT_GE(took.elapsed(), 300);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(reader.isReading());

    // A later read tries again rather than staying stuck.
    reader.read({ QStringLiteral("text/plain") });
    EXPECT_TRUE(reader.isReading());
    ASSERT_TRUE(abandoned.wait(30000));
    EXPECT_EQ(abandoned.count(), 2);
}
