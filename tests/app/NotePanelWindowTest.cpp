// The real note window as the shell's idle tick sees it, offscreen.
#include "app/NotePanelWindow.h"
#include "note_window/NotePanel.h"
#include "note_window/fan/ColorFanController.h"
#include "notes/NoteModel.h"

#include <QCoreApplication>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The open colour fan counts as part of its note: the pointer on a swatch
// outside the note keeps the note active.
TEST(NotePanelWindowTest, OpenColorFanIsAChildWindowFrame)
{
    const QRectF frame(200, 200, 260, 220);
    NotePanelWindow window(std::make_unique<NoteModel>(QUuid::createUuid(), NoteModel::emptyPage(),
                               0, QString(), frame, false, std::nullopt, true),
        frame, nullptr);
    window.orderFrontInactive();
    EXPECT_TRUE(window.childWindowFrames().isEmpty());

    ColorFanController& fan = window.panel().colorFan();
    fan.show();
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
