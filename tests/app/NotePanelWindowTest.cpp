// The real note window as the shell's idle tick sees it, offscreen.
#include "app/widgets/NotePanelWindow.h"
#include "common/Clock.h"
#include "common/MoveGate.h"
#include "note_window/widgets/NotePanel.h"
#include "note_window/widgets/fan/ColorFanController.h"
#include "notes/NoteModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSignalSpy>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<NoteModel> noteAt(const QRectF& frame)
{
    return std::make_unique<NoteModel>(QUuid::createUuid(), NoteModel::emptyPage(), 0, QString(),
        frame, false, std::nullopt, true);
}

// A layout moves notes soon after a start or a display change too, while
// moves the window system reports are not saved: the note takes the frame
// it is given, shown or ordered out, or the re-placement after the display
// change would put it back and the next start would show the old place.
TEST(NotePanelWindowTest, ArrangedFrameIsTheNotesFrameWhileMovesAreIgnored)
{
    MoveGate moves(Clock::system());
    moves.ignoreMovesUntil(QDateTime::currentDateTimeUtc().addSecs(60));
    NotePanel::Services services;
    services.moves = &moves;
    const QRectF from(200, 200, 260, 220);
    const QRectF to(500, 300, 260, 240);
    for (const bool shown : { true, false }) {
        NotePanelWindow window(noteAt(from), from, services, nullptr);
        if (shown) window.showInactive();
        QSignalSpy reported(&window.events(), &NoteWindowEvents::frameChangedByUser);
        window.animateFrame(to);
        EXPECT_EQ(window.model().frame(), to) << (shown ? "shown" : "ordered out");
        EXPECT_EQ(reported.size(), 1);
    }
}

// The open colour fan counts as part of its note: the pointer on a swatch
// outside the note keeps the note active.
TEST(NotePanelWindowTest, OpenColorFanIsAChildWindowFrame)
{
    const QRectF frame(200, 200, 260, 220);
    NotePanelWindow window(noteAt(frame), frame, {}, nullptr);
    window.showInactive();
    EXPECT_TRUE(window.childWindowFrames().isEmpty());

    ColorFanController& fan = window.panel().colorFan();
    window.panel().showColorFan();
    ASSERT_TRUE(fan.isOpen());
    const QList<QRectF> children = window.childWindowFrames();
    ASSERT_EQ(children.size(), 1);
    EXPECT_TRUE(children.front().contains(fan.center()));
    EXPECT_EQ(children.front().size(), QSizeF(fan.window()->size()));
    // Swatches lie beyond the note's edge.
    EXPECT_FALSE(window.frame().contains(children.front()));

    fan.dismiss();
    EXPECT_TRUE(window.childWindowFrames().isEmpty());
}

} // namespace
