#include "note_window/widgets/pages/PageCurlLayer.h"

#include "note_window/widgets/chrome/SymbolButton.h"
#include "note_window/widgets/pages/CurlPainter.h"
#include "note_window/widgets/pages/PageBarWidget.h"
#include "note_window/widgets/pages/PageCornerArea.h"
#include "notes/NoteModel.h"
#include "support/FakeClock.h"
#include "support/PaintCounter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A 260 x 220 note: an "editor" filling it and the curl layer over it, with
// the corner triangle and the page bar above both.
class PageCurlLayerTest : public ::testing::Test {
protected:
    PageCurlLayerTest()
    {
        model.setPages({ RichText(QStringLiteral("one")), RichText(QStringLiteral("two")),
                           RichText(QStringLiteral("three")) },
            QList<int> { 0, 3, 5 }, 0);
        note.resize(260, 220);
        editor = new QWidget(&note);
        editor->setGeometry(note.rect());
        layer = new PageCurlLayer(model, &note, clock);
        layer->setGeometry(note.rect());
        note.show();
        // Visibility and paint events mean little before the window is on screen, so each test
        // starts from an exposed one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&note));
    }

    // Presses the corner near its tip, moves by (dx, dy) in steps, releases.
    void dragCorner(double dx, double dy, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        PageCornerArea* corner = layer->cornerArea();
        // In the lower-right half of the 40 x 40 square; a press in the other half would not
        // belong to the corner.
        const QPoint start(34, 34);
        QTest::mousePress(corner, Qt::LeftButton, modifiers, start);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = start + QPoint(int(dx * step / 4), int(dy * step / 4));
            // Built by hand because QTest::mouseMove takes neither a held button nor modifiers,
            // and a drag needs the left button down.
            QMouseEvent move(QEvent::MouseMove, at, corner->mapToGlobal(at), Qt::NoButton,
                Qt::LeftButton, modifiers);
            QApplication::sendEvent(corner, &move);
        }
        QTest::mouseRelease(corner, Qt::LeftButton, modifiers, start + QPoint(int(dx), int(dy)));
    }

    FakeClock clock;
    // Declared before the note widget, like the clock: members go in reverse order, so the note
    // deletes its child layer while the model and clock that layer was given still exist.
    NoteModel model { QUuid::createUuid(), RichText(QStringLiteral("one")), 0, QString(),
        QRectF(0, 0, 260, 220), false, std::nullopt, true };
    QWidget note;
    QWidget* editor = nullptr;
    // Owned by note as its child, as is the editor; neither pointer is deleted here.
    PageCurlLayer* layer = nullptr;
};

TEST_F(PageCurlLayerTest, ClicksAndDragsOfTheCorner)
{
    struct Case {
        const char* name;
        double dx;
        double dy;
        Qt::KeyboardModifiers modifiers;
        QList<PageDirection> turns;
        int haptics;
        int tearOffs;
    };
    const Case cases[] = {
        { "click", 0, 0, Qt::NoModifier, { PageDirection::Next }, 0, 0 },
        { "alt-click", 0, 0, Qt::AltModifier, { PageDirection::Previous }, 0, 0 },
        { "short drag is a click", -10, -10, Qt::NoModifier, { PageDirection::Next }, 0, 0 },
        { "drag of 30 springs back", -30, -30, Qt::NoModifier, {}, 0, 0 },
        { "outward shake is a click", 5, 4, Qt::NoModifier, { PageDirection::Next }, 0, 0 },
        { "outward drag turns nothing", 30, 30, Qt::NoModifier, {}, 0, 0 },
        { "drag past 52 tears off", -70, -70, Qt::NoModifier, {}, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spies are new for each row and count from zero, but the layer is shared, so a row
        // must leave it at rest for the next.
        QSignalSpy turns(layer, &PageCurlLayer::turnRequested);
        QSignalSpy tearOffs(layer, &PageCurlLayer::tearOffRequested);
        QSignalSpy haptics(layer, &PageCurlLayer::hapticFeedback);
        dragCorner(c.dx, c.dy, c.modifiers);
        QList<PageDirection> seen;
        for (const QList<QVariant>& args : turns)
            seen.append(args.at(0).value<PageDirection>());
        EXPECT_EQ(seen, c.turns);
        // A drag of 70 moves in cut-off quarters: 17, 35, 52 and 70. Since 52 is not past the
        // distance, only the last step crosses it, which gives the single tick.
        EXPECT_EQ(haptics.count(), c.haptics);
        EXPECT_EQ(tearOffs.count(), 0); // never before the fling ends
        // 0.29 and then 0.02 more put the checks on both sides of the 0.3 s wait.
        clock.advance(0.29);
        EXPECT_EQ(tearOffs.count(), 0);
        clock.advance(0.02);
        EXPECT_EQ(tearOffs.count(), c.tearOffs);
        // Lets a spring back or a fling finish, or the next row would begin on a layer that is
        // still moving.
        clock.advance(1.0);
        EXPECT_DOUBLE_EQ(layer->interaction().pull(), 0);
    }
}

TEST_F(PageCurlLayerTest, OnlyTheLowerRightTriangleTakesThePointer)
{
    const QRect square(220, 180, 40, 40);
    // childAt gives the topmost child that takes the pointer there, as a real click would find it.
    EXPECT_EQ(note.childAt(square.topLeft() + QPoint(36, 36)), layer->cornerArea());
    // The upper-left half of the square and the rest of the page reach the
    // text under the curl.
    EXPECT_EQ(note.childAt(square.topLeft() + QPoint(4, 4)), editor);
    // The layer covers this point as well and lies above the editor, so getting the editor shows
    // that the layer lets the pointer through.
    EXPECT_EQ(note.childAt(QPoint(100, 100)), editor);
    EXPECT_EQ(layer->cornerArea()->toolTip(),
        u"Next page. Alt-click for the previous page. Drag the corner to tear this page off.");
}

TEST_F(PageCurlLayerTest, PageBarFollowsPagesAndPointer)
{
    PageBarWidget* bar = layer->pageBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->counter()->text(), u"1 / 3");
    EXPECT_FALSE(bar->previousButton()->isEnabled());
    EXPECT_FALSE(bar->deleteButton()->isVisible());
    // It sits at the bottom edge just left of the corner area.
    EXPECT_EQ(bar->geometry().right() + 1, 260 - 46);
    EXPECT_EQ(bar->geometry().bottom() + 1, 220 - 8);

    // The bar follows the pointer at once, with no pass of the event loop between the call and the
    // check.
    layer->setPointerInside(true);
    EXPECT_TRUE(bar->deleteButton()->isVisible());
    QSignalSpy deletes(layer, &PageCurlLayer::deletePageRequested);
    QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(deletes.count(), 1);
    QSignalSpy turns(layer, &PageCurlLayer::turnRequested);
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    QTest::mouseClick(bar->previousButton(), Qt::LeftButton); // disabled on page 1
    // Still one after two clicks: the disabled previous button emits nothing.
    ASSERT_EQ(turns.count(), 1);
    EXPECT_EQ(turns.at(0).at(0).value<PageDirection>(), PageDirection::Next);

    model.setPages({ RichText(QStringLiteral("only")) }, std::nullopt, 0);
    layer->setPointerInside(false);
    // Gives the change of pages a pass of the event loop before the bar is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    layer->setPointerInside(true);
    // Checked before the buttons, because a button in a hidden bar is not visible either and the
    // check on the previous button would then prove nothing.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->counter()->text(), u"1 / 1");
    EXPECT_FALSE(bar->previousButton()->isVisible());
    EXPECT_EQ(bar->nextButton()->symbol(), SymbolButton::Symbol::Plus);
    EXPECT_EQ(bar->nextButton()->toolTip(), u"New page");
    EXPECT_EQ(layer->cornerArea()->toolTip(), u"New page. Drag the corner to tear this page off.");
}

TEST_F(PageCurlLayerTest, AOnePageNoteMakesItsBarWhenFirstShown)
{
    model.setPages({ RichText(QStringLiteral("only")) }, std::nullopt, 0);
    QWidget single;
    single.resize(260, 220);
    // A second layer on the same model as the fixture's; the spy below listens to this one only.
    auto* curl = new PageCurlLayer(model, &single, clock);
    curl->setGeometry(single.rect());
    single.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&single));
    // A note with one page shows no bar until the pointer comes, so none is built yet. Callers of
    // pageBar must expect null up to then.
    EXPECT_EQ(curl->pageBar(), nullptr);

    curl->setPointerInside(true);
    PageBarWidget* bar = curl->pageBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->counter()->text(), u"1 / 1");
    EXPECT_EQ(bar->geometry().right() + 1, 260 - 46);
    // Children are stacked in list order. A bar created late has to come after the curl, or the
    // layer would lie over its buttons.
    EXPECT_GT(single.children().indexOf(bar), single.children().indexOf(curl));
    QSignalSpy turns(curl, &PageCurlLayer::turnRequested);
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    EXPECT_EQ(turns.count(), 1);

    curl->setPointerInside(false);
    EXPECT_FALSE(bar->isVisible());
    curl->setPointerInside(true);
    // The bar is made once; leaving hides it, and coming back shows the same widget, so the
    // pointer held here stays good.
    EXPECT_EQ(curl->pageBar(), bar);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(PageCurlLayerTest, PageTurnHidesTheBarIgnoresTheCornerAndClearsOnlyItself)
{
    PageTurn first;
    first.id = QUuid::createUuid();
    model.setPageTurn(first);
    QCoreApplication::processEvents();
    ASSERT_NE(layer->turnAnimation(), nullptr);
    EXPECT_FALSE(layer->pageBar()->isVisible());
    QSignalSpy turns(layer, &PageCurlLayer::turnRequested);
    // Without a running turn this click would ask for the next page.
    dragCorner(0, 0);
    EXPECT_EQ(turns.count(), 0);

    // Timeline: the second turn starts at 0.3 s. The check at 0.5 s comes after the first turn's
    // finish, and the one at 0.76 s is 0.46 s into the second, by when that has ended too.
    clock.advance(0.3);
    PageTurn second;
    second.id = QUuid::createUuid();
    model.setPageTurn(second);
    QCoreApplication::processEvents();
    clock.advance(0.2); // the first turn's finish falls due: it leaves the second alone
    ASSERT_TRUE(model.pageTurn());
    EXPECT_EQ(model.pageTurn()->id, second.id);
    clock.advance(0.26);
    EXPECT_FALSE(model.pageTurn());
    QCoreApplication::processEvents();
    // The model drops the turn first, and the layer removes its animation in the following pass of
    // the event loop.
    EXPECT_EQ(layer->turnAnimation(), nullptr);
    EXPECT_TRUE(layer->pageBar()->isVisible());
}

TEST_F(PageCurlLayerTest, TypingRepaintsNothingOverTheNote)
{
    PaintCounter counter;
    // The filter sees events of the layer alone, so repaints of the editor or the bar are not
    // counted.
    layer->installEventFilter(&counter);
    // Paints of the layer after `change`, counted once none has come for
    // longer than a few animation frames.
    const auto paintsAfter = [&](const std::function<void()>& change) {
        change();
        // No count equals -1, so the first pass always starts the quiet timer before its elapsed
        // time is read.
        int seen = -1;
        QElapsedTimer quiet;
        QElapsedTimer all;
        all.start();
        // Real time, not the fake clock. The limit of 3 s turns endless repainting into a large
        // count instead of a hang.
        while (all.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (counter.paints != seen) {
                seen = counter.paints;
                quiet.start();
            } else if (quiet.elapsed() > 100) {
                break;
            }
        }
        const int paints = counter.paints;
        counter.paints = 0;
        return paints;
    };
    // Uses up paints left over from showing the window, which would otherwise be charged to the
    // typing below.
    paintsAfter([] {});

    EXPECT_EQ(paintsAfter([&] {
        for (const QString& text : { u"o"_qs, u"on"_qs, u"one!"_qs })
            model.setContent(RichText(text));
    }),
        0);
    // Also proves that the counter notices paints, without which the 0 for typing would say
    // little. Setting the same colour again must cost nothing.
    EXPECT_GT(paintsAfter([&] { layer->setPaper(Qt::red); }), 0);
    EXPECT_EQ(paintsAfter([&] { layer->setPaper(Qt::red); }), 0);
}

} // namespace

namespace {

// The curl draws nothing outside the bounds the layer's partial repaints
// are checked against, resting or pulled.
TEST_F(PageCurlLayerTest, TheCornerCurlStaysInsideItsBounds)
{
    const auto expectInsideBounds = [&](const char* state) {
        QImage whole(layer->size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        // The empty flags leave out the window background and the children, so a pixel that isn't
        // transparent was painted by the layer itself.
        layer->render(&whole, QPoint(), QRegion(layer->rect()), {});
        const QSizeF size(layer->size());
        // The fold is read on each call, so the bounds follow the pull. toAlignedRect rounds
        // outwards and keeps pixels that the curl covers only in part.
        const QRect bounds
            = CurlPainter::cornerCurlBounds(size, layer->interaction().fold(size)).toAlignedRect();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                if (qAlpha(whole.pixel(x, y)) == 0) continue;
                ++(bounds.contains(x, y) ? inside : outside);
            }
        }
        EXPECT_GT(inside, 0) << state;
        EXPECT_EQ(outside, 0) << state;
        // Keeps the check meaningful: bounds as large as the layer would hold any drawing.
        EXPECT_LT(bounds.width() * bounds.height(), whole.width() * whole.height() / 2) << state;
    };
    expectInsideBounds("resting");
    // Pulled by the pointer, further than the resting corner reaches.
    PageCornerArea* corner = layer->cornerArea();
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(34, 34));
    for (int step = 1; step <= 4; ++step) {
        // The steps go to 24, 14, 4 and -6, a pull of 40 at the end. That stays under 52, so the
        // release springs back and tears nothing off.
        const QPoint at(34 - 10 * step, 34 - 10 * step);
        QMouseEvent move(QEvent::MouseMove, at, corner->mapToGlobal(at), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(corner, &move);
    }
    ASSERT_GT(layer->interaction().pull(), 0);
    expectInsideBounds("pulled");
    QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(-6, -6));
}

TEST_F(PageCurlLayerTest, ARestingCurlShowsExactlyWhatThePainterDrawsInItsColours)
{
    const auto rendered = [&] {
        QImage image(layer->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        layer->render(&image, QPoint(), QRegion(layer->rect()), {});
        return image;
    };
    // Same size, format and transparent start as the rendered image, so the comparison can ask for
    // equality in each pixel.
    const auto drawn = [&](const QColor& paper, const QColor& beneath) {
        QImage image(layer->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QSizeF size(layer->size());
        CurlPainter::drawCornerCurl(painter, size, layer->interaction().fold(size), paper, beneath);
        return image;
    };
    // Each look twice: drawn the first time, copied from the shared picture after.
    const QColor yellow(255, 238, 153);
    const QColor blue(190, 230, 255);
    // The swapped pair would expose paper and beneath being mixed up. Yellow on blue comes back
    // last, after other looks, so a stored picture must be found by both colours and not just by
    // being the latest.
    const std::pair<QColor, QColor> colours[]
        = { { yellow, blue }, { blue, blue }, { blue, yellow }, { yellow, blue } };
    for (const auto& [paper, beneath] : colours) {
        layer->setPaper(paper);
        layer->setBeneath(beneath);
        // A moving curl could change its fold between the two drawings and make them differ.
        ASSERT_FALSE(layer->interaction().isAnimating());
        EXPECT_EQ(rendered(), drawn(paper, beneath)) << paper.name().toStdString();
    }
}

} // namespace
