/*
 * Checks how a selected area becomes a capture target, and the sizing, permission and geometry
 * rules around that choice. The target tests describe displays and windows as plain values, pass
 * them with an area to CaptureChoice::chooseTarget, mostly through chosen(), and compare what
 * comes back. desktop() builds a new value on each call, so a test can change its copy without
 * affecting another. The other tests call one function at a time, several of them from tables of
 * inputs and expected results.
 */
#include "images/CaptureChoice.h"
#include "images/CapturePermission.h"
#include "images/CaptureTarget.h"
#include "images/SelectionGeometry.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kOwnPid = 4242;

// Leaves layer and onScreen at their defaults, which must describe an ordinary visible window or
// it would be no candidate. The title differs from the application name so that a test can tell
// which of the two was used.
CaptureContent::WindowInfo window(quint32 id, QRectF frame, qint64 pid, const QString& app)
{
    CaptureContent::WindowInfo w;
    w.id = id;
    w.frame = frame;
    w.pid = pid;
    w.applicationName = app;
    w.title = app + u" window"_s;
    return w;
}

// Editor covers x 100 to 700 and y 100 to 500, Browser x 400 to 900 and y 300 to 700, so they
// overlap from (400, 300) to (700, 500). The expected values below depend on these numbers.
CaptureContent desktop()
{
    CaptureContent content;
    content.displays = { { QRectF(0, 0, 1440, 900), 2 } };
    content.windows = {
        window(10, QRectF(100, 100, 600, 400), 100, u"Editor"_s),
        window(20, QRectF(400, 300, 500, 400), 200, u"Browser"_s),
        window(30, QRectF(50, 50, 300, 200), kOwnPid, u"Skylatch"_s),
    };
    // Front to back, the reverse of the window list, so picking by list position gives a different
    // answer from picking by stacking.
    content.stackingOrder = { 30, 20, 10 };
    return content;
}

CaptureTarget chosen(const QRectF& r, const CaptureContent& content)
{
    auto result = CaptureChoice::chooseTarget(r, content, kOwnPid);
    EXPECT_TRUE(std::holds_alternative<CaptureTarget>(result));
    // EXPECT does not stop the test, and std::get would throw on an error result, so a default
    // target lets the caller's checks run on.
    return std::holds_alternative<CaptureTarget>(result) ? std::get<CaptureTarget>(result)
                                                         : CaptureTarget {};
}

} // namespace

TEST(CaptureChoice, AWindowHoldingTheAreaWholeIsCapturedAlone)
{
    const CaptureTarget t = chosen(QRectF(150, 150, 100, 80), desktop());
    EXPECT_EQ(t.filter.kind, CaptureTarget::Kind::OneWindow);
    EXPECT_EQ(t.filter.window, 10u);
    // Relative to the window's own corner: 150 - 100 = 50 on both axes.
    EXPECT_EQ(t.sourceRect, QRectF(50, 50, 100, 80));
    EXPECT_EQ(t.name, u"Editor"_s);
    EXPECT_EQ(t.scale, 2);
}

TEST(CaptureChoice, AnAreaStickingOutOfTheFrontWindowIsADisplayArea)
{
    // One point past Editor's right edge.
    const CaptureTarget t = chosen(QRectF(601, 120, 100, 50), desktop());
    EXPECT_EQ(t.filter.kind, CaptureTarget::Kind::DisplayArea);
    EXPECT_EQ(t.filter.frame, QRectF(0, 0, 1440, 900));
    EXPECT_EQ(t.sourceRect, QRectF(601, 120, 100, 50));
    EXPECT_EQ(t.name, u"Screen area"_s);
}

TEST(CaptureChoice, TheFrontWindowWinsWhateverTheListOrder)
{
    // Both Editor and Browser hold (450, 350, 50, 50); Browser is in front.
    CaptureContent content = desktop();
    for (int turn = 0; turn < 2; ++turn) {
        const CaptureTarget t = chosen(QRectF(450, 350, 50, 50), content);
        EXPECT_EQ(t.filter.window, 20u) << turn;
        EXPECT_EQ(t.sourceRect, QRectF(50, 50, 50, 50));
        // The second turn sees the list reversed with the stacking order untouched, so the same
        // window must win.
        std::reverse(content.windows.begin(), content.windows.end());
    }
    // The front window holds only part of the area: a display area, even
    // though the window behind holds it whole.
    const CaptureTarget t = chosen(QRectF(350, 250, 100, 100), desktop());
    // Browser starts at (400, 300), so it holds just the lower right quarter of this area, which
    // runs from (350, 250) to (450, 350).
    EXPECT_EQ(t.filter.kind, CaptureTarget::Kind::DisplayArea);
}

TEST(CaptureChoice, OurOwnWindowsHiddenAndSpecialWindowsAreNoCandidates)
{
    // Only over our own note: the display, so what lies behind is captured.
    CaptureContent content = desktop();
    // Editor reaches into the area from (100, 100). Without it, our own note is the one window
    // there.
    content.windows.removeAt(0);
    EXPECT_EQ(
        chosen(QRectF(60, 60, 50, 50), content).filter.kind, CaptureTarget::Kind::DisplayArea);

    const struct {
        const char* what;
        std::function<void(CaptureContent::WindowInfo&)> change;
        quint32 expectedWindow; // 0: display
    } cases[] = {
        { "as it is", [](auto&) {}, 20 },
        { "minimised", [](auto& w) { w.onScreen = false; }, 10 },
        { "a dock or panel", [](auto& w) { w.layer = 1; }, 10 },
        { "ours", [](auto& w) { w.pid = kOwnPid; }, 10 },
        { "no pid: not ours", [](auto& w) { w.pid.reset(); }, 20 },
    };
    for (const auto& c : cases) {
        CaptureContent changed = desktop();
        // Index 1 is Browser, in front of Editor at this area. A change that rules it out lets
        // Editor, 10, win; otherwise 20 stays.
        c.change(changed.windows[1]);
        EXPECT_EQ(chosen(QRectF(450, 350, 50, 50), changed).filter.window, c.expectedWindow)
            << c.what;
    }
}

TEST(CaptureChoice, RanksAndNamesFollowTheStackingOrder)
{
    CaptureContent content = desktop();
    // Absent from the stacking order: behind everything listed.
    content.stackingOrder = { 10 };
    EXPECT_EQ(chosen(QRectF(450, 350, 50, 50), content).filter.window, 10u);
    // Neither listed: the first candidate wins.
    content.stackingOrder.clear();
    // With equal ranks the list decides, and Editor comes first there.
    EXPECT_EQ(chosen(QRectF(450, 350, 50, 50), content).filter.window, 10u);
    // A window without an application name is named by its title, or not at all.
    content = desktop();
    content.windows[0].applicationName.reset();
    EXPECT_EQ(chosen(QRectF(150, 150, 10, 10), content).name, u"Editor window"_s);
    content.windows[0].title.reset();
    EXPECT_EQ(chosen(QRectF(150, 150, 10, 10), content).name, std::nullopt);
}

TEST(CaptureChoice, DisplaysAreFoundByTheArea)
{
    CaptureContent content;
    content.displays = { { QRectF(0, 0, 1440, 900), 2 }, { QRectF(-1280, 100, 1280, 1024), 1 } };
    const CaptureTarget left = chosen(QRectF(-1000, 300, 200, 100), content);
    EXPECT_EQ(left.filter.frame, QRectF(-1280, 100, 1280, 1024));
    // The second display lies left of the first, so its origin is negative: -1000 + 1280 = 280 and
    // 300 - 100 = 200.
    EXPECT_EQ(left.sourceRect, QRectF(280, 200, 200, 100));
    EXPECT_EQ(left.scale, 1);
    // Off every display: the first one.
    EXPECT_EQ(chosen(QRectF(5000, 5000, 10, 10), content).filter.frame, QRectF(0, 0, 1440, 900));
    content.displays.clear();
    // Called directly because chosen() would report the expected error as a failure.
    const auto none = CaptureChoice::chooseTarget(QRectF(0, 0, 10, 10), content, kOwnPid);
    ASSERT_TRUE(std::holds_alternative<CaptureError>(none));
    EXPECT_EQ(std::get<CaptureError>(none).description(), u"No display was found to capture."_s);
}

TEST(CaptureChoice, FlipsAroundTheFirstScreen)
{
    // The y axis is flipped and the corner moves to the other edge: 900 - 20 - 40 = 840. A height
    // of 0 gets the same sum, giving -60.
    EXPECT_EQ(CaptureChoice::topLeftRect(QRectF(10, 20, 30, 40), 900), QRectF(10, 840, 30, 40));
    EXPECT_EQ(CaptureChoice::topLeftRect(QRectF(10, 20, 30, 40), 0), QRectF(10, -60, 30, 40));
}

TEST(StreamConfiguration, AtLeastOnePixelAtMostFifteenFrames)
{
    const struct {
        QRectF source;
        double scale;
        QSize pixels;
    } cases[] = {
        { QRectF(0, 0, 0.3, 0.3), 2, QSize(1, 1) },
        { QRectF(5, 5, 320, 200), 2, QSize(640, 400) },
        { QRectF(5, 5, 10.7, 3.2), 1, QSize(10, 3) },
        { QRectF(0, 0, 0, 10), 1, QSize(1, 10) },
        { QRectF(0, 0, qQNaN(), 10), 1, QSize(1, 10) },
    };
    for (const auto& c : cases) {
        CaptureTarget target;
        target.sourceRect = c.source;
        target.scale = c.scale;
        const auto configuration = StreamConfiguration::forTarget(target);
        EXPECT_EQ(configuration.pixelSize, c.pixels) << c.source.width();
        EXPECT_NEAR(configuration.minimumFrameInterval, 1.0 / 15, 1e-12);
        EXPECT_FALSE(configuration.showsCursor);
        EXPECT_EQ(configuration.queueDepth, 3);
    }
}

// A type of x11 wins even when a Wayland display is named, and wayland refuses even without one.
// With an empty type, the display name decides.
TEST(CapturePermission, GrantedOnlyInAnX11Session)
{
    const struct {
        QByteArray type, wayland;
        bool allowed;
    } cases[] = {
        { "x11", "", true },
        { "x11", "wayland-0", true }, // a nested compositor on X11
        { "wayland", "", false },
        { "Wayland", "wayland-0", false },
        { "", "wayland-0", false },
        { "", "", true },
        { "tty", "", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapturePermission::allowedIn(c.type, c.wayland), c.allowed)
            << c.type.constData() << " " << c.wayland.constData();
    EXPECT_EQ(CapturePermission::alertTitle(), u"Allow Skylatch to capture the screen"_s);
    EXPECT_TRUE(CapturePermission::alertText().contains(u"X11 session"_s));
}

// Edges round outwards before the size is judged: x from 10.2 to 17.7 becomes 10 to 18, so a drag
// 7.5 wide passes as 8. Both sides must reach 8, hence 7 × 20 fails.
TEST(SelectionGeometry, DragsBecomeWholeNumberRectanglesOfAtLeastEightByEight)
{
    const struct {
        QPointF from, to;
        QRect rect;
        bool accepted;
    } cases[] = {
        { { 10.2, 20.5 }, { 17.7, 28.4 }, QRect(10, 20, 8, 9), true },
        { { 10, 20 }, { 17, 40 }, QRect(10, 20, 7, 20), false },
        { { 17.7, 28.4 }, { 10.2, 20.5 }, QRect(10, 20, 8, 9), true }, // dragged up-left
        { { 5, 5 }, { 10, 10 }, QRect(5, 5, 5, 5), false },
        { { 0, 0 }, { 8, 8 }, QRect(0, 0, 8, 8), true },
    };
    for (const auto& c : cases) {
        const QRect rect = SelectionGeometry::integralSelection(c.from, c.to);
        EXPECT_EQ(rect, c.rect);
        EXPECT_EQ(SelectionGeometry::isLargeEnough(rect), c.accepted) << rect.width();
    }
    EXPECT_EQ(SelectionGeometry::sizeLabel(QRect(0, 0, 320, 200)), u"320 \u00D7 200"_s);
}

// The result is the badge's top left corner, with 22 its height. In the second case 890 + 24 = 914
// would pass the limit of 896, so the top is 896 - 22 = 874.
TEST(SelectionGeometry, TheSizeBadgeStaysFourAboveTheBottom)
{
    // Room below: the badge's lower edge 24 below the selection.
    EXPECT_EQ(SelectionGeometry::sizeBadgeOrigin(QRect(100, 100, 50, 50), 22, 900),
        QPointF(100, 150 + 24 - 22));
    // Lower edge 10 above the bottom of a 900-high display: at 4 from it.
    EXPECT_EQ(SelectionGeometry::sizeBadgeOrigin(QRect(100, 800, 50, 90), 22, 900),
        QPointF(100, 900 - 4 - 22));
    // Centred across, (1000 - 200) / 2 = 400, but its lower edge sits on the middle line: 800 / 2
    // - 20 = 380.
    EXPECT_EQ(
        SelectionGeometry::hintBadgeOrigin(QSizeF(200, 20), QSizeF(1000, 800)), QPointF(400, 380));
}
