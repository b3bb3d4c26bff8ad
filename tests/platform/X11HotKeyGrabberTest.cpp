#include "platform/X11HotKeyGrabber.h"

#include "app/HotKey.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

// Xlib's macros clash with GoogleTest's names: included last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>

// Keys are pressed through XTest on the test's X server, as a user would.
namespace {

const Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

bool waitFor(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

void settle(int ms = 300)
{
    waitFor([] { return false; }, ms);
}

class Keyboard {
public:
    Keyboard() : m_display(XOpenDisplay(nullptr)) { }
    ~Keyboard()
    {
        if (m_display) XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display != nullptr; }
    Display* display() const { return m_display; }

    void key(KeySym sym, bool down) { code(XKeysymToKeycode(m_display, sym), down); }
    void code(unsigned code, bool down)
    {
        XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
        XFlush(m_display);
    }
    // Ctrl+Alt+`sym` pressed and released.
    void chord(unsigned keyCode)
    {
        key(XK_Control_L, true);
        key(XK_Alt_L, true);
        code(keyCode, true);
        code(keyCode, false);
        key(XK_Alt_L, false);
        key(XK_Control_L, false);
    }
    void chordSym(KeySym sym) { chord(XKeysymToKeycode(m_display, sym)); }
    void tap(KeySym sym)
    {
        key(sym, true);
        key(sym, false);
    }

private:
    Display* m_display;
};

class X11HotKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keyboard.isOpen()) << "needs an X server";
        ASSERT_TRUE(grabber.isConnected());
    }

    std::unique_ptr<HotKey> makeKey(quint32 sym, int* counter)
    {
        return std::make_unique<HotKey>(grabber, sym, kCtrlAlt, [counter] { ++*counter; });
    }

    Keyboard keyboard;
    X11HotKeyGrabber grabber;
};

TEST_F(X11HotKeyTest, EachCombinationRunsItsOwnActionOncePerPress)
{
    int n = 0;
    int h = 0;
    const auto keyN = makeKey(KeySymbol::n, &n);
    const auto keyH = makeKey(KeySymbol::h, &h);
    ASSERT_TRUE(keyN->isRegistered());
    ASSERT_TRUE(keyH->isRegistered());

    keyboard.chordSym(XK_n);
    ASSERT_TRUE(waitFor([&] { return n == 1; }));
    keyboard.chordSym(XK_h);
    ASSERT_TRUE(waitFor([&] { return h == 1; }));
    settle();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(h, 1);

    // Without Alt the combination is not ours.
    keyboard.key(XK_Control_L, true);
    keyboard.tap(XK_n);
    keyboard.key(XK_Control_L, false);
    settle();
    EXPECT_EQ(n, 1);
}

TEST_F(X11HotKeyTest, WorksWithNumLockAndCapsLockOn)
{
    int n = 0;
    const auto keyN = makeKey(KeySymbol::n, &n);
    const KeySym locks[] = { XK_Num_Lock, XK_Caps_Lock };
    // Presses a person could make: a release and a press in the same
    // millisecond are what auto-repeat sends.
    for (const KeySym lock : locks) {
        keyboard.tap(lock);
        keyboard.chordSym(XK_n);
        keyboard.tap(lock);
        settle(50);
    }
    keyboard.tap(XK_Num_Lock);
    keyboard.tap(XK_Caps_Lock);
    keyboard.chordSym(XK_n);
    keyboard.tap(XK_Num_Lock);
    keyboard.tap(XK_Caps_Lock);
    EXPECT_TRUE(waitFor([&] { return n == 3; })) << n;
}

TEST_F(X11HotKeyTest, AHeldKeyFiresOnce)
{
    int n = 0;
    const auto keyN = makeKey(KeySymbol::n, &n);
    XAutoRepeatOn(keyboard.display());
    keyboard.key(XK_Control_L, true);
    keyboard.key(XK_Alt_L, true);
    keyboard.key(XK_n, true);
    settle(1200); // well past the repeat delay
    keyboard.key(XK_n, false);
    keyboard.key(XK_Alt_L, false);
    keyboard.key(XK_Control_L, false);
    settle();
    EXPECT_EQ(n, 1);
}

TEST_F(X11HotKeyTest, ACombinationAnotherClientHoldsStaysSilentAndTheRestWork)
{
    // Another program grabs Ctrl+Alt+H first.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const xcb_keycode_t codeH = XKeysymToKeycode(keyboard.display(), XK_h);
    xcb_generic_error_t* error = xcb_request_check(other,
        xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, codeH,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    int n = 0;
    int h = 0;
    const auto keyN = makeKey(KeySymbol::n, &n);
    const auto keyH = makeKey(KeySymbol::h, &h);
    EXPECT_TRUE(keyN->isRegistered());
    EXPECT_FALSE(keyH->isRegistered());

    keyboard.chordSym(XK_h);
    keyboard.chordSym(XK_n);
    EXPECT_TRUE(waitFor([&] { return n == 1; }));
    settle();
    EXPECT_EQ(h, 0);
    xcb_disconnect(other);
}

TEST_F(X11HotKeyTest, KeysAreGrabbedAgainAfterTheKeyboardMappingChanges)
{
    Display* display = keyboard.display();
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    int spare = 0;
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, KeyCode(minCode), maxCode - minCode + 1, &perCode);
    for (int code = maxCode; code >= minCode && !spare; --code) {
        bool unused = true;
        for (int i = 0; i < perCode; ++i)
            unused = unused && map[(code - minCode) * perCode + i] == NoSymbol;
        if (unused) spare = code;
    }
    XFree(map);
    ASSERT_NE(spare, 0) << "no unused key code";

    int n = 0;
    const auto keyN = makeKey(KeySymbol::n, &n);
    KeySym sym = XK_n;
    XChangeKeyboardMapping(display, spare, 1, &sym, 1);
    XSync(display, False);
    settle(); // the grabber sees the mapping change and grabs the new code

    keyboard.chord(unsigned(spare));
    EXPECT_TRUE(waitFor([&] { return n == 1; }));

    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display, spare, 1, &none, 1);
    XSync(display, False);
    settle();
    keyboard.chordSym(XK_n);
    EXPECT_TRUE(waitFor([&] { return n == 2; }));
}

} // namespace
