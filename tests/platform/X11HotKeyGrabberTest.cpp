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
#include <X11/Xproto.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <vector>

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

// Records the GrabKey and UngrabKey requests every client sends, in the
// order the server executes them.
class GrabRecorder {
public:
    struct Request {
        int opcode;
        int keyCode;
        XID client; // the sending client's resource id base
    };

    GrabRecorder() : m_control(XOpenDisplay(nullptr)), m_data(XOpenDisplay(nullptr))
    {
        if (!m_control || !m_data) return;
        XRecordRange* range = XRecordAllocRange();
        range->core_requests.first = X_GrabKey;
        range->core_requests.last = X_UngrabKey;
        XRecordClientSpec clients = XRecordAllClients;
        m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(m_control, False);
        if (!m_context
            || !XRecordEnableContextAsync(
                m_data, m_context, &GrabRecorder::intercept, reinterpret_cast<XPointer>(this)))
            return;
        waitFor([this] {
            XRecordProcessReplies(m_data);
            return m_started;
        });
    }
    ~GrabRecorder()
    {
        if (m_context) {
            XRecordDisableContext(m_control, m_context);
            XSync(m_control, False);
            XRecordFreeContext(m_control, m_context);
        }
        if (m_data) XCloseDisplay(m_data);
        if (m_control) XCloseDisplay(m_control);
    }
    bool isRecording() const { return m_started; }
    // Requests seen so far.
    std::vector<Request> requests()
    {
        XRecordProcessReplies(m_data);
        return m_requests;
    }
    // Counts the requests of `client` (any client when 0). Other tests'
    // grabbers may still be letting go of their keys while this one runs.
    int count(int opcode, int keyCode, XID client = 0)
    {
        int n = 0;
        for (const Request& r : requests())
            n += r.opcode == opcode && r.keyCode == keyCode && (!client || r.client == client);
        return n;
    }

private:
    static void intercept(XPointer closure, XRecordInterceptData* data)
    {
        auto* self = reinterpret_cast<GrabRecorder*>(closure);
        if (data->category == XRecordStartOfData) self->m_started = true;
        // GrabKey's key is byte 10 of the request, UngrabKey's byte 1.
        if (data->category == XRecordFromClient && data->data_len >= 3) {
            const int opcode = data->data[0];
            self->m_requests.push_back(
                { opcode, opcode == X_GrabKey ? data->data[10] : data->data[1], data->id_base });
        }
        XRecordFreeData(data);
    }

    Display* m_control;
    Display* m_data;
    XRecordContext m_context = 0;
    bool m_started = false;
    std::vector<Request> m_requests;
};

int findSpareKeyCode(Display* display)
{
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
    return spare;
}

void mapKeyCode(Display* display, int code, KeySym sym)
{
    XChangeKeyboardMapping(display, code, 1, &sym, 1);
    XSync(display, False);
}

class X11HotKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keyboard.isOpen()) << "needs an X server";
        ASSERT_TRUE(grabber.isConnected());
    }

    std::unique_ptr<HotKey> makeKey(quint32 sym, int* counter)
    {
        auto key = std::make_unique<HotKey>(grabber, sym, kCtrlAlt);
        QObject::connect(key.get(), &HotKey::activated, [counter] { ++*counter; });
        return key;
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
    const int spare = findSpareKeyCode(display);
    ASSERT_NE(spare, 0) << "no unused key code";
    const int codeN = XKeysymToKeycode(display, XK_n);

    int n = 0;
    const auto keyN = makeKey(KeySymbol::n, &n);
    GrabRecorder recorder;
    ASSERT_TRUE(recorder.isRecording());
    mapKeyCode(display, spare, XK_n);
    // The grabber takes the key's codes in ascending order; the spare one
    // is the highest, so its last grab ends the batch.
    ASSERT_TRUE(waitFor([&] {
        const int grabs = recorder.count(X_GrabKey, spare);
        return grabs > 0 && grabs == recorder.count(X_GrabKey, codeN);
    }));
    // The new combinations are grabbed before any old one is let go, so
    // no press falls into a gap.
    XID sender = 0;
    std::vector<int> ours;
    for (const auto& r : recorder.requests()) {
        if (!sender && r.opcode == X_GrabKey && r.keyCode == spare) sender = r.client;
    }
    for (const auto& r : recorder.requests()) {
        if (r.client == sender) ours.push_back(r.opcode);
    }
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours.front(), X_GrabKey);
    EXPECT_EQ(recorder.count(X_UngrabKey, codeN, sender), 0);
    keyboard.chord(unsigned(spare));
    EXPECT_TRUE(waitFor([&] { return n == 1; }));

    mapKeyCode(display, spare, NoSymbol);
    ASSERT_TRUE(waitFor(
        [&] { return recorder.count(X_UngrabKey, spare) == recorder.count(X_GrabKey, spare); }));
    EXPECT_EQ(recorder.count(X_UngrabKey, codeN, sender), 0);
    keyboard.chord(unsigned(spare));
    keyboard.chordSym(XK_n);
    EXPECT_TRUE(waitFor([&] { return n == 2; }));
    settle();
    EXPECT_EQ(n, 2) << "the freed key code still runs the action";
}

TEST_F(X11HotKeyTest, AMappingChangeThatLeavesOurKeysAloneChangesNoGrab)
{
    Display* display = keyboard.display();
    const int spare = findSpareKeyCode(display);
    ASSERT_NE(spare, 0) << "no unused key code";

    int n = 0;
    const auto keyN = makeKey(KeySymbol::n, &n);
    // A first press lets the server switch the core keyboard to the XTest
    // device (which may map keys differently) before anything is recorded.
    keyboard.chordSym(XK_n);
    ASSERT_TRUE(waitFor([&] { return n == 1; }));
    GrabRecorder recorder;
    ASSERT_TRUE(recorder.isRecording());
    mapKeyCode(display, spare, XK_F20);
    // The grabber reads the mapping change before this press.
    keyboard.chordSym(XK_n);
    EXPECT_TRUE(waitFor([&] { return n == 2; }));
    mapKeyCode(display, spare, NoSymbol);
    keyboard.chordSym(XK_n);
    EXPECT_TRUE(waitFor([&] { return n == 3; }));
    // N was not grabbed again (a release would come with a grab). The
    // window manager regrabs its own keys; they are not counted.
    EXPECT_EQ(recorder.count(X_GrabKey, XKeysymToKeycode(display, XK_n)), 0);
}

} // namespace
