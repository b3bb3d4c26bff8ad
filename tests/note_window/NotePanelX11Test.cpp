// A note panel on a real X server with a window manager: the hints that
// keep it floating on every workspace, out of the taskbar, and above other
// windows only while it is kept on top. Also writes screenshots of several
// notes when SKYLATCH_SCREENSHOT_DIR names a folder.
#include "common/NotePalette.h"
#include "editor/widgets/ChecklistTextView.h"
#include "note_window/widgets/IdleWindowImage.h"
#include "note_window/widgets/NotePanel.h"
#include "note_window/widgets/NoteView.h"
#include "note_window/widgets/chrome/BodyTitle.h"
#include "note_window/widgets/chrome/CloseDot.h"
#include "note_window/widgets/lock/PasswordDialog.h"
#include "note_window/widgets/lock/PasswordUnlock.h"
#include "notes/NoteModel.h"
#include "platform/Authenticator.h"
#include "platform/CompositorWatcher.h"
#include "platform/X11Display.h"
#include "platform/X11WindowHints.h"
#include "support/FakeClock.h"
#include "support/WindowManagerReady.h"

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<NoteModel> model(const QString& text, int color, const QString& title = {})
{
    return std::make_unique<NoteModel>(QUuid::createUuid(), RichText(text), color, title,
        QRectF(0, 0, 260, 220), false, std::nullopt, true);
}

// What xprop reports for `property` of the window.
QString xprop(const QWidget& window, const char* property)
{
    QProcess process;
    process.start(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window.windowHandle()->winId()),
            QString::fromLatin1(property) });
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Whether the window manager lists `atom` in _NET_SUPPORTED; openbox, for
// one, keeps windows on all desktops by _NET_WM_DESKTOP alone.
bool wmSupports(const QString& atom)
{
    QProcess process;
    process.start(
        QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED") });
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).contains(atom);
}

class NotePanelX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!X11WindowHints::isAvailable()) GTEST_SKIP() << "needs an X server";
    }

    std::unique_ptr<NotePanel> open(std::unique_ptr<NoteModel> m, const QRectF& frame)
    {
        auto panel
            = std::make_unique<NotePanel>(std::move(m), frame, clock, NotePanel::Services {});
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    FakeClock clock;
};

TEST_F(NotePanelX11, FloatsOnEveryWorkspaceOutOfTheTaskbar)
{
    auto panel = open(model(QStringLiteral("Hello"), 0), QRectF(100, 500, 260, 220));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return xprop(*panel, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        },
        3000))
        << xprop(*panel, "_NET_WM_STATE").toStdString();
    const QString state = xprop(*panel, "_NET_WM_STATE");
    for (const char* atom :
        { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" })
        EXPECT_TRUE(state.contains(QString::fromLatin1(atom)))
            << atom << " in " << state.toStdString();
    const QString sticky = QStringLiteral("_NET_WM_STATE_STICKY");
    const bool hasSticky = wmSupports(sticky);
    if (hasSticky) {
        EXPECT_TRUE(state.contains(sticky)) << state.toStdString();
    }
    EXPECT_TRUE(xprop(*panel, "_NET_WM_DESKTOP").endsWith(QStringLiteral("= 4294967295")))
        << xprop(*panel, "_NET_WM_DESKTOP").toStdString();
    EXPECT_TRUE(xprop(*panel, "_NET_WM_WINDOW_TYPE")
                    .contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")))
        << xprop(*panel, "_NET_WM_WINDOW_TYPE").toStdString();
    // Our own reader agrees with xprop.
    EXPECT_EQ(X11WindowHints::netWmDesktop(*panel->windowHandle()), X11WindowHints::kAllDesktops);
    // Shown without taking the focus.
    EXPECT_NE(QGuiApplication::focusWindow(), panel->windowHandle());

    // Keep on Top off: normal level, still shown and still on every workspace.
    panel->model().setPinned(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !xprop(*panel, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        },
        3000));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(
        xprop(*panel, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
    if (hasSticky) {
        EXPECT_TRUE(xprop(*panel, "_NET_WM_STATE").contains(sticky));
    }
    panel->model().setPinned(true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return xprop(*panel, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        },
        3000));

    // Hidden and shown again (hide all, show all): the hints come back.
    panel->hide();
    QTest::qWait(200);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return xprop(*panel, "_NET_WM_STATE")
                .contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
        },
        3000))
        << xprop(*panel, "_NET_WM_STATE").toStdString();
    EXPECT_TRUE(xprop(*panel, "_NET_WM_DESKTOP").endsWith(QStringLiteral("= 4294967295")));
    EXPECT_TRUE(xprop(*panel, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
}

// Whether the screen shows the panel as the panel draws itself, inside its
// rounded corners (the paper's gradient comes out a few steps apart in the
// window's opaque backing store; missing text or paper is far more).
bool screenShowsPanel(NotePanel& panel)
{
    const QRect inner = panel.rect().adjusted(20, 20, -20, -20);
    const QRect global(panel.mapToGlobal(inner.topLeft()), inner.size());
    const QImage drawn = panel.grab(inner).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown
        = QGuiApplication::primaryScreen()
              ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
              .toImage()
              .convertToFormat(QImage::Format_RGB32);
    if (drawn.isNull() || drawn.size() != shown.size()) return false;
    int worst = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = shown.pixel(x, y);
            worst = std::max({ worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b)) });
        }
    }
    return worst <= 24;
}

// A note that starts hidden (bound to an application not in front, or all
// notes hidden) makes its X window only when shown; one hidden for a minute
// gives it back, and comes back the same: place, size, text, hints.
TEST_F(NotePanelX11, HiddenPanelHoldsNoNativeWindowUntilShownAndGivesItBackAfterAMinute)
{
    ASSERT_TRUE(waitForWindowManager());
    const QRectF frame(140, 420, 280, 230);
    auto panel = std::make_unique<NotePanel>(model(QStringLiteral("Groceries\nmilk and bread"), 2),
        frame, clock, NotePanel::Services {});
    auto holdsNativeWindow = [&] {
        return panel->testAttribute(Qt::WA_WState_Created) || panel->windowHandle() != nullptr;
    };
    EXPECT_FALSE(holdsNativeWindow());

    // Where the window manager put the window when it was first shown.
    std::optional<QRectF> placed;
    auto showAndCheck = [&](const char* when) {
        SCOPED_TRACE(when);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        EXPECT_TRUE(holdsNativeWindow());
        if (!placed) {
            // The window manager may report the place a moment after the map.
            static_cast<void>(QTest::qWaitFor([&] { return panel->windowFrame() == frame; }, 1000));
            placed = panel->windowFrame();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->windowFrame() == *placed; }, 3000))
            << panel->geometry().x() << "," << panel->geometry().y();
        EXPECT_EQ(panel->windowFrame().size(), frame.size());
        EXPECT_EQ(panel->textView()->toPlainText(), QStringLiteral("Groceries\nmilk and bread"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return screenShowsPanel(*panel); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return xprop(*panel, "_NET_WM_STATE")
                    .contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
            },
            3000))
            << xprop(*panel, "_NET_WM_STATE").toStdString();
        EXPECT_TRUE(xprop(*panel, "_NET_WM_DESKTOP").endsWith(QStringLiteral("= 4294967295")));
    };
    showAndCheck("first shown");

    panel->hide();
    clock.advance(NotePanel::kReleaseHiddenAfterSeconds - 1);
    EXPECT_TRUE(holdsNativeWindow()) << "released too early";
    clock.advance(2);
    EXPECT_FALSE(holdsNativeWindow());

    showAndCheck("shown after the release");
    // Shown again within the minute: nothing is released under it.
    panel->hide();
    clock.advance(NotePanel::kReleaseHiddenAfterSeconds / 2);
    panel->show();
    clock.advance(NotePanel::kReleaseHiddenAfterSeconds);
    EXPECT_TRUE(holdsNativeWindow());
}

// What the screen shows of the panel, read from the X server alone (a grab
// of the widget would draw it afresh).
QImage onScreen(const NotePanel& panel)
{
    const QRect global(panel.mapToGlobal(QPoint(0, 0)), panel.size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// A shown note that drew nothing for a while gives back its window image;
// uncovered, or changed, it shows itself whole again.
TEST_F(NotePanelX11, IdleWindowGivesBackItsImageAndShowsWholeWhenUncoveredOrChanged)
{
    ASSERT_TRUE(waitForWindowManager());
    QCursor::setPos(900, 100);
    auto panel
        = open(model(QStringLiteral("Groceries\nmilk and bread"), 2), QRectF(140, 420, 260, 220));
    ASSERT_FALSE(panel->geometry().contains(QCursor::pos()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenShowsPanel(*panel); }, 5000));
    const QImage shown = onScreen(*panel);
    const IdleWindowImage* idle = panel->findChild<IdleWindowImage*>();
    ASSERT_NE(idle, nullptr);
    const auto waitForRelease = [&] {
        // Paints still due after the show put the release off a period.
        return QTest::qWaitFor(
            [&] {
                clock.advance(NotePanel::kReleaseIdleImageAfterSeconds);
                return idle->isReleased();
            },
            5000);
    };
    ASSERT_TRUE(waitForRelease());
    EXPECT_TRUE(panel->backingStore()->size().isEmpty());

    // Covered by another program's window, then uncovered and exposed:
    // nothing but the expose tells the note to draw.
    X11Display display;
    ASSERT_TRUE(display.isOpen());
    // Over what onScreen() reads: the frame's margins are Qt's guess, which
    // a loaded window manager may not have settled yet.
    const QRect area(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    const xcb_window_t cover = xcb_generate_id(display.connection());
    const uint32_t values[] = { display.screen()->black_pixel, 1 };
    xcb_create_window(display.connection(), XCB_COPY_FROM_PARENT, cover, display.root(),
        qint16(area.x()), qint16(area.y()), quint16(area.width()), quint16(area.height()), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(display.connection(), cover);
    xcb_flush(display.connection());
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(*panel) != shown; }, 5000));
    // Whatever a late notice of the window manager drew meanwhile, the note
    // gives its image back while covered.
    ASSERT_TRUE(waitForRelease());
    xcb_destroy_window(display.connection(), cover);
    // The server may put back what the cover hid by itself; the note is
    // told to draw all the same.
    xcb_clear_area(display.connection(), 1, xcb_window_t(panel->winId()), 0, 0, 0, 0);
    xcb_flush(display.connection());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !idle->isReleased(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(*panel) == shown; }, 5000));
    EXPECT_EQ(panel->backingStore()->size(), panel->size());

    // Released again, then changed: the new paper shows, whole.
    ASSERT_TRUE(waitForRelease());
    panel->model().setColorIndex(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !idle->isReleased(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screenShowsPanel(*panel); }, 5000));
}

TEST_F(NotePanelX11, NoCompositorMeansOpaqueMaskedPaper)
{
    // Openbox alone composites nothing.
    EXPECT_FALSE(CompositorWatcher::compositorRunning());
    auto panel = open(model(QStringLiteral("Hello"), 4), QRectF(100, 500, 260, 220));
    EXPECT_FALSE(panel->isCompositing());
    EXPECT_FALSE(panel->mask().isEmpty());
    EXPECT_FALSE(panel->mask().contains(QPoint(0, 0))); // the rounded corner is cut
    EXPECT_TRUE(panel->mask().contains(QPoint(130, 110)));
}

TEST_F(NotePanelX11, ScreenshotShowsEachPaper)
{
    std::vector<std::unique_ptr<NotePanel>> panels;
    const double bottom = QGuiApplication::primaryScreen()->geometry().height();
    auto at
        = [&](double x, double top, double h = 220) { return QRectF(x, bottom - top - h, 260, h); };

    panels.push_back(
        open(model(QStringLiteral("Groceries\n○ milk\n● eggs\n• bread"), 0), at(20, 20)));
    panels.push_back(
        open(model(QStringLiteral("Dark paper note\nwith two lines"), 7, QStringLiteral("Night")),
            at(300, 20)));
    auto pad = model(QStringLiteral("First page"), 4);
    pad->insertPageAfterCurrent();
    pad->insertPageAfterCurrent();
    pad->setLinkedApp(
        LinkedApp { QStringLiteral("org.example.Editor.desktop"), QStringLiteral("Editor") });
    pad->setExpiresAt(clock.now().addSecs(1800));
    panels.push_back(open(std::move(pad), at(580, 20)));
    auto locked = model(QStringLiteral("secret"), 2, QStringLiteral("Passwords"));
    locked->setLocked(true);
    panels.push_back(open(std::move(locked), at(860, 20)));
    auto collapsed
        = model(QStringLiteral("A collapsed note with a rather long first line of text"), 5);
    panels.push_back(open(std::move(collapsed), at(20, 300)));
    panels.back()->toggleCollapse();
    auto hovered = model(QStringLiteral("Hovered note"), 1, QStringLiteral("Toolbar"));
    panels.push_back(open(std::move(hovered), at(300, 300)));
    panels.back()->view().setPointerInside(true);
    auto grey = model(QStringLiteral("Grey and lavender"), 6);
    panels.push_back(open(std::move(grey), at(580, 300)));
    panels.push_back(open(model(QStringLiteral("Lavender"), 3), at(860, 300)));
    panels.push_back(open(model(QStringLiteral("Text under a long title"), 0,
                              QStringLiteral("A title long enough to need more than the three "
                                             "lines a note gives its title, so it is cut")),
        at(20, 580)));
    auto editing = model(QStringLiteral("Title being edited"), 1, QStringLiteral("Weekend"));
    editing->setEditingTitle(true);
    panels.push_back(open(std::move(editing), at(300, 580)));
    auto small = model(QStringLiteral("A small note of 180 by 140 with wrapping words"), 4,
        QStringLiteral("Small"));
    panels.push_back(open(std::move(small), at(580, 580, 140)));
    panels.back()->resize(180, 140);
    QTest::qWait(500);

    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QByteArray dir = qgetenv("SKYLATCH_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("notes.png")));

    // The paper under the sheen, low in each note, is close to its colour.
    auto paperAt = [&](const NotePanel& panel) {
        const QPoint p = panel.geometry().topLeft() + QPoint(200, 180);
        return shot.pixelColor(p * shot.devicePixelRatio());
    };
    const QColor yellow = paperAt(*panels[0]);
    const QColor dark = paperAt(*panels[1]);
    EXPECT_GT(yellow.lightnessF(), 0.6F);
    EXPECT_GT(yellow.redF(), yellow.blueF() + 0.2F);
    EXPECT_LT(dark.lightnessF(), 0.35F);
    // The collapsed note is a 30-pt strip.
    EXPECT_EQ(panels[4]->height(), 30);
}

// The rows of `image` holding pixels darker than the paper around them.
int inkRows(const QImage& image)
{
    const int paper = qGray(image.pixel(image.width() - 1, image.height() - 1));
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < paper - 60) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(NotePanelX11, TitleTypeIsSizedInTheUnitOfTheWindow)
{
    auto panel
        = open(model(QStringLiteral("x"), 0, QStringLiteral("HHHH")), QRectF(100, 300, 260, 220));
    QWidget* title = panel->view().bodyTitle();
    QTest::qWait(50);
    const QImage shot = title->grab().toImage();
    const QByteArray dir = qgetenv("SKYLATCH_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("title.png")));
    // A capital of 17-px type stands about 12 px high; at 17 typographic
    // points on a 96-dpi screen it would stand about 16.
    const int rows = inkRows(shot.convertToFormat(QImage::Format_RGB32));
    EXPECT_GE(rows, 10);
    EXPECT_LE(rows, 14);
}

TEST_F(NotePanelX11, WindowNameFollowsTheDisplayTitle)
{
    auto panel = open(model(QStringLiteral("Groceries\nmilk"), 0), QRectF(100, 300, 260, 220));
    auto nameIs = [&](const QString& name) {
        return QTest::qWaitFor(
            [&] { return xprop(*panel, "_NET_WM_NAME").endsWith(u'"' + name + u'"'); }, 3000);
    };
    EXPECT_TRUE(nameIs(QStringLiteral("Groceries"))) << xprop(*panel, "_NET_WM_NAME").toStdString();
    panel->model().setCustomTitle(QStringLiteral("Shopping"));
    EXPECT_TRUE(nameIs(QStringLiteral("Shopping"))) << xprop(*panel, "_NET_WM_NAME").toStdString();
    panel->model().setCustomTitle(QString());
    panel->model().setLocked(true);
    EXPECT_TRUE(nameIs(QStringLiteral("Locked Note")))
        << xprop(*panel, "_NET_WM_NAME").toStdString();
}

// Runs xdotool with `arguments`; true when it succeeded.
bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(5000) && process.exitCode() == 0;
}

TEST_F(NotePanelX11, TooltipsShowOnNotesThatAreNotActive)
{
    QWidget other;
    other.setGeometry(700, 100, 200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActiveWindow(); }, 3000));
    auto panel = open(model(QStringLiteral("Hello"), 0), QRectF(100, 300, 260, 220));
    QTest::qWait(300); // the window manager places the frame
    ASSERT_FALSE(panel->isActiveWindow());
    CloseDot* close = panel->view().closeDot();
    const QPoint over = close->mapToGlobal(close->rect().center());
    ASSERT_TRUE(xdotool(
        { QStringLiteral("mousemove"), QString::number(over.x() - 3), QString::number(over.y()) }));
    ASSERT_TRUE(xdotool(
        { QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y()) }));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(QToolTip::text(), close->toolTip());
    QToolTip::hideText();
}

// The window's place and size on the screen as the X server reports them.
QRect serverGeometry(const QWidget& window)
{
    QProcess process;
    process.start(QStringLiteral("xwininfo"),
        { QStringLiteral("-id"), QString::number(window.windowHandle()->winId()) });
    process.waitForFinished(5000);
    const QString info = QString::fromLocal8Bit(process.readAllStandardOutput());
    auto value = [&](const QString& label) {
        const int at = info.indexOf(label);
        return at < 0 ? -1 : info.mid(at + label.size()).section(u'\n', 0, 0).trimmed().toInt();
    };
    return { value(QStringLiteral("Absolute upper-left X:")),
        value(QStringLiteral("Absolute upper-left Y:")), value(QStringLiteral("Width:")),
        value(QStringLiteral("Height:")) };
}

QPoint serverPosition(const QWidget& window)
{
    return serverGeometry(window).topLeft();
}

void saveShot(const QString& name)
{
    const QByteArray dir = qgetenv("SKYLATCH_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

TEST_F(NotePanelX11, DeleteDialogSitsOnTheNoteWithoutAFrame)
{
    auto panel = open(model(QStringLiteral("Something to keep"), 0), QRectF(300, 400, 260, 220));
    panel->closeIfConfirmed();
    QMessageBox* sheet = panel->deleteDialog();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // Openbox dresses a dialog with a title bar and buttons; a sheet has none.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return xprop(*sheet, "_NET_FRAME_EXTENTS").endsWith(u"= 0, 0, 0, 0"); }, 3000))
        << xprop(*sheet, "_NET_FRAME_EXTENTS").toStdString();
    // Where the server has the sheet, below the note's header.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QPoint at = serverPosition(*sheet);
            return panel->geometry().contains(QPoint(at.x() + sheet->width() / 2, at.y()))
                && at.y() > panel->y();
        },
        3000))
        << serverPosition(*sheet).x() << "," << serverPosition(*sheet).y();
    QTest::qWait(200);
    saveShot(QStringLiteral("sheet.png"));
    sheet->reject();
}

TEST_F(NotePanelX11, TurningPageShowsNoGreyBlock)
{
    auto pad = model(QStringLiteral("x"), 0);
    pad->setPages({ RichText(QStringLiteral("The first page, with a line of text\n\n\n\n\nand "
                                            "another far below")),
                      RichText(QStringLiteral("Second page")) },
        QList<int> { 0, 4 }, 0);
    auto panel = open(std::move(pad), QRectF(300, 400, 260, 220));
    QTest::qWait(200);
    panel->turnPage(PageDirection::Next);
    QCoreApplication::processEvents();
    clock.advance(0.12); // early in the turn: the old sheet covers the middle
    QTest::qWait(100);
    saveShot(QStringLiteral("turn-panel.png"));
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Between the lines the turning sheet shows its yellow paper, not the
    // editor's grey background.
    const QColor between = shot.pixelColor(panel->geometry().topLeft() + QPoint(130, 120));
    EXPECT_GT(between.redF(), between.blueF() + 0.25F) << between.name().toStdString();
}

// Holds each check until the test answers it.
class HeldAuthenticator final : public Authenticator {
public:
    bool isAvailable() const override { return true; }
    void verify(QByteArray, Verified done) override { pending = std::move(done); }
    Verified pending;
};

TEST_F(NotePanelX11, PasswordDialogIsBusyThenAsksAgain)
{
    auto panel = open(model(QStringLiteral("secret"), 2), QRectF(300, 400, 260, 220));
    HeldAuthenticator authenticator;
    std::optional<bool> reply;
    const PasswordUnlock* unlock = PasswordUnlock::ask(
        panel.get(), authenticator, QStringLiteral("unlock \u201cLocked Note\u201d"));
    QObject::connect(
        unlock, &PasswordUnlock::answered, panel.get(), [&](bool success) { reply = success; });
    auto* sheet = panel->findChild<PasswordDialog*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return xprop(*sheet, "_NET_FRAME_EXTENTS").endsWith(u"= 0, 0, 0, 0"); }, 3000))
        << xprop(*sheet, "_NET_FRAME_EXTENTS").toStdString();
    sheet->passwordField()->setText(QStringLiteral("wrong"));
    sheet->unlockButton()->click();
    ASSERT_TRUE(authenticator.pending);
    EXPECT_TRUE(sheet->isBusy());
    QTest::qWait(200);
    saveShot(QStringLiteral("password-busy.png"));
    authenticator.pending(false);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->status(), QStringLiteral("Wrong password. Try again."));
    QTest::qWait(200);
    saveShot(QStringLiteral("password-wrong.png"));
    sheet->cancelButton()->click();
    EXPECT_EQ(reply, false);
}

// Whether the window manager has taken the window. Where it is comes from
// the server: Qt's idea of a top-level window's place may lag behind.
bool managedByWindowManager(const QWidget& window)
{
    return QTest::qWaitFor(
        [&] { return xprop(window, "WM_STATE").contains(QStringLiteral("Normal")); }, 5000);
}

// Runs one xdotool command line of several commands (the X server keeps
// their order); true when it succeeded.
bool xdotoolChain(const QString& chain)
{
    return xdotool(chain.split(u' ', Qt::SkipEmptyParts));
}

// Pointer paths from a press on the top strip, as a hand or a touchpad sends
// them: the note ends exactly under the pointer however the motion arrives.
struct DragCase {
    const char* name;
    QString motion; // xdotool commands between the press and the release
    QPoint travelled;
};

class NotePanelDragX11 : public NotePanelX11, public ::testing::WithParamInterface<DragCase> { };

TEST_P(NotePanelDragX11, NoteEndsUnderThePointer)
{
    auto panel = open(model(QStringLiteral("Drag me"), 0), QRectF(100, 300, 260, 220));
    ASSERT_TRUE(managedByWindowManager(*panel));
    const QPoint start = serverPosition(*panel);
    const QPoint grip = panel->mapToGlobal(QPoint(130, 10));
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mousemove %1 %2").arg(grip.x()).arg(grip.y())));
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mousedown 1 ") + GetParam().motion));
    const QPoint expected = start + GetParam().travelled;
    const bool followed = QTest::qWaitFor([&] { return serverPosition(*panel) == expected; }, 5000);
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mouseup 1")));
    const QPoint at = serverPosition(*panel) - start;
    EXPECT_TRUE(followed) << "at " << at.x() << ", " << at.y();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }, 5000));
    EXPECT_EQ(serverPosition(*panel), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, NotePanelDragX11,
    ::testing::Values(
        DragCase { "one_coarse_step", QStringLiteral("mousemove_relative 30 0"), QPoint(30, 0) },
        // A second step after a pause, as a hand that stops and goes on.
        DragCase { "coarse_steps_with_a_pause",
            QStringLiteral("mousemove_relative 30 0 sleep 0.6 mousemove_relative 30 0"),
            QPoint(60, 0) },
        DragCase { "ten_fine_steps", QStringLiteral("mousemove_relative 5 0 ").repeated(10),
            QPoint(50, 0) },
        DragCase { "down_and_left",
            QStringLiteral("mousemove_relative -- -4 3 mousemove_relative -- -40 30 "
                           "mousemove_relative -- -1 1"),
            QPoint(-45, 34) }),
    [](const ::testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

TEST_F(NotePanelX11, ATapOnTheStripLeavesTheNoteWhereItIs)
{
    auto panel = open(model(QStringLiteral("Tap me"), 0), QRectF(100, 300, 260, 220));
    ASSERT_TRUE(managedByWindowManager(*panel));
    const QPoint start = serverPosition(*panel);
    const QPoint grip = panel->mapToGlobal(QPoint(100, 10));
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mousemove %1 %2").arg(grip.x()).arg(grip.y())));
    // Press and release at once, as a touchpad tap, then the pointer moves on
    // with no button held: the note does not follow it.
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mousedown 1 mouseup 1")));
    // Less than the drag distance: an X server may report the release where
    // the pointer went next, and Qt then tells of a short drag first.
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mousemove_relative 6 0")));
    // A real drag from there moves the note by its own distance alone; a note
    // still following the pointer would be 6 px further.
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mousedown 1 mousemove_relative 30 0")));
    const bool dragged
        = QTest::qWaitFor([&] { return serverPosition(*panel) == start + QPoint(30, 0); }, 5000);
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mouseup 1")));
    const QPoint at = serverPosition(*panel) - start;
    EXPECT_TRUE(dragged) << "at " << at.x() << ", " << at.y();
}

// Presses near the bottom-right corner, where the page curl lies, then the
// pointer goes on as a hand resizing the note would (or lets go at once).
struct CornerCase {
    const char* name;
    QPoint in; // pixels in from the window's right and bottom edges
    bool drag;
    QSize grown;
    int pages;
};

// Counts the primary-button releases the program has been handed.
class ReleaseCounter final : public QObject {
public:
    ReleaseCounter() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            ++count;
        return false;
    }
};

class NotePanelCornerX11 : public NotePanelX11,
                           public ::testing::WithParamInterface<CornerCase> { };

// The outer pixels of the corner resize the note as the other corners do; a
// press in the curl that becomes a drag turns no page; a click still adds one.
TEST_P(NotePanelCornerX11, OuterPixelsResizeAndOnlyAClickAddsAPage)
{
    const CornerCase& c = GetParam();
    ASSERT_TRUE(waitForWindowManager());
    auto panel = open(model(QStringLiteral("Resize me"), 0), QRectF(400, 300, 320, 260));
    ASSERT_TRUE(managedByWindowManager(*panel));
    const QRect start = serverGeometry(*panel);
    ASSERT_EQ(start.size(), QSize(320, 260));
    const QPoint local(start.width() - c.in.x(), start.height() - c.in.y());
    // Without a compositor the window's rounded outline cuts the very corner.
    ASSERT_TRUE(panel->mask().isEmpty() || panel->mask().contains(local));
    const QPoint press = start.topLeft() + local;
    ReleaseCounter releases;
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mousemove %1 %2").arg(press.x()).arg(press.y())));
    ASSERT_TRUE(xdotoolChain(c.drag ? QStringLiteral("mousedown 1 mousemove_relative -- 10 8 "
                                                     "mousemove_relative -- 30 24")
                                    : QStringLiteral("mousedown 1")));
    const QSize expected = start.size() + c.grown;
    const bool sized
        = QTest::qWaitFor([&] { return serverGeometry(*panel).size() == expected; }, 5000);
    ASSERT_TRUE(xdotoolChain(QStringLiteral("mouseup 1")));
    EXPECT_TRUE(sized) << serverGeometry(*panel).width() << " x "
                       << serverGeometry(*panel).height();
    // Where the window manager resizes, it holds the pointer and the note
    // sees no release; elsewhere the note must have had it.
    if (c.grown.isNull()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return releases.count > 0; }, 5000));
    } else {
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }, 5000));
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return int(panel->model().pages().size()) == c.pages; }, 2000))
        << panel->model().pages().size() << " pages";
    EXPECT_EQ(serverGeometry(*panel).size(), expected);
}

INSTANTIATE_TEST_SUITE_P(PressPoints, NotePanelCornerX11,
    ::testing::Values(CornerCase { "five_in", { 5, 5 }, true, { 40, 32 }, 1 },
        CornerCase { "four_in", { 4, 4 }, true, { 40, 32 }, 1 },
        CornerCase { "three_in_five_up", { 3, 5 }, true, { 40, 32 }, 1 },
        CornerCase { "five_in_three_up", { 5, 3 }, true, { 40, 32 }, 1 },
        CornerCase { "six_in", { 6, 6 }, true, { 40, 32 }, 1 },
        CornerCase { "bottom_edge_beside", { 24, 2 }, true, { 0, 32 }, 1 },
        CornerCase { "right_edge_above", { 2, 24 }, true, { 40, 0 }, 1 },
        CornerCase { "inside_the_curl", { 12, 12 }, true, { 0, 0 }, 1 },
        CornerCase { "click_inside_the_curl", { 12, 12 }, false, { 0, 0 }, 2 }),
    [](const ::testing::TestParamInfo<CornerCase>& param) {
        return std::string(param.param.name);
    });

// Notes typed into from the keyboard, as after a click into their text.
class NotePanelKeysX11 : public NotePanelX11 {
protected:
    // Opens a note with `body`, clicks into its text so the note is the
    // active window and its text has the keyboard, and puts the caret at
    // the end (a click close to an earlier one may have been a double click
    // that selected a word). Null when any of it failed.
    std::unique_ptr<NotePanel> openTyping(const QString& body)
    {
        if (!waitForWindowManager()) return nullptr;
        auto panel = open(model(body, 0), QRectF(400, 300, 320, 260));
        ChecklistTextView* text = panel->textView();
        if (!managedByWindowManager(*panel)) return nullptr;
        const QPoint inside = serverPosition(*panel) + QPoint(60, 70);
        if (!xdotoolChain(QStringLiteral("mousemove %1 %2 click 1").arg(inside.x()).arg(inside.y()))
            || !QTest::qWaitFor([&] { return panel->isActiveWindow() && text->hasFocus(); }, 5000))
            return nullptr;
        QTextCursor end(text->document());
        end.movePosition(QTextCursor::End);
        text->setTextCursor(end);
        return panel;
    }
};

// Shift+Tab from the text keeps the keyboard in the note's text: typed
// letters land there and Space adds no page.
TEST_F(NotePanelKeysX11, ShiftTabFromTheTextLeavesTheKeyboardInIt)
{
    auto panel = openTyping(QStringLiteral("Hello"));
    ASSERT_NE(panel, nullptr);
    ChecklistTextView* text = panel->textView();
    ASSERT_TRUE(xdotoolChain(QStringLiteral("key shift+Tab type ab")));
    ASSERT_TRUE(xdotoolChain(QStringLiteral("key space type cd")));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return text->toPlainText() == QStringLiteral("Helloab cd"); }, 5000))
        << text->toPlainText().toStdString();
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(panel->model().pages().size(), 1);
}

// Each key that leaves the title field ends the editing, keeps the title
// typed, and puts the keyboard back in the text.
TEST_F(NotePanelKeysX11, KeysLeavingTheTitleGoBackToTheText)
{
    auto panel = openTyping(QStringLiteral("Body"));
    ASSERT_NE(panel, nullptr);
    ChecklistTextView* text = panel->textView();
    BodyTitle* title = panel->view().bodyTitle();
    for (const char* key : { "Escape", "Return", "Tab", "shift+Tab" }) {
        SCOPED_TRACE(key);
        panel->model().setCustomTitle(QString());
        panel->model().setEditingTitle(true);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return title->field() && title->field()->hasFocus(); }, 5000));
        const QString before = text->toPlainText();
        ASSERT_TRUE(xdotoolChain(QStringLiteral("type Plans")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return panel->model().customTitle() == QStringLiteral("Plans"); }, 5000));
        ASSERT_TRUE(xdotoolChain(QStringLiteral("key %1 type z").arg(QLatin1String(key))));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return text->toPlainText().size() == before.size() + 1; }, 5000))
            << text->toPlainText().toStdString();
        EXPECT_TRUE(text->toPlainText().contains(u'z')) << text->toPlainText().toStdString();
        EXPECT_FALSE(panel->model().isEditingTitle());
        EXPECT_EQ(panel->model().customTitle(), QStringLiteral("Plans"));
        EXPECT_TRUE(text->hasFocus());
        EXPECT_EQ(panel->model().pages().size(), 1);
    }
}

} // namespace
