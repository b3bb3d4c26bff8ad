// Every note shares the pictures of its header dots: a dot shows the look
// of its own state, whatever other dots (or itself, before) showed.
#include "common/widgets/WidgetAppearance.h"
#include "note_window/widgets/chrome/CloseDot.h"
#include "note_window/widgets/chrome/CollapseDot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

QImage picture(QWidget& dot)
{
    return dot.grab().toImage();
}

// A dot on a note: the note's palette says light or dark.
struct DotCase {
    const char* name;
    std::function<QWidget*(QWidget& note)> make;
    std::function<void(QWidget& dot, bool)> setState;
};

} // namespace

TEST(HeaderDotTest, EachDotShowsTheLookOfItsOwnState)
{
    const DotCase cases[] = {
        { "close, active", [](QWidget& note) { return new CloseDot(&note); },
            [](QWidget& w, bool on) { static_cast<CloseDot&>(w).setActive(on); } },
        { "collapse, collapsed", [](QWidget& note) { return new CollapseDot(&note); },
            [](QWidget& w, bool on) { static_cast<CollapseDot&>(w).setCollapsed(on); } },
        { "close, dark", [](QWidget& note) { return new CloseDot(&note); },
            [](QWidget& w, bool on) {
                w.parentWidget()->setPalette(
                    paletteForAppearance(on ? Appearance::Dark : Appearance::Light));
            } },
    };
    for (const DotCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget offNote;
        QWidget onNote;
        offNote.setPalette(paletteForAppearance(Appearance::Light));
        onNote.setPalette(paletteForAppearance(Appearance::Light));
        QWidget* const off = c.make(offNote);
        QWidget* const on = c.make(onNote);
        c.setState(*on, true);
        const QImage offLook = picture(*off);
        const QImage onLook = picture(*on);
        EXPECT_NE(offLook, onLook);
        // A dot drawn in one state and then changed shows the other look.
        c.setState(*on, false);
        EXPECT_EQ(picture(*on), offLook);
        c.setState(*off, true);
        EXPECT_EQ(picture(*off), onLook);
    }
}
