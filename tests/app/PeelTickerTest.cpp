#include "app/PeelTicker.h"

#include "ShellFakes.h"
#include "note_window/peel/PeelAway.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class PeelTickerTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override
    {
        shell = makeDelegate();
        shell->settings().setBool(Config::Key::HasSeenWelcome, true);
        for (const QString& text : { u"first"_s, u"second"_s, u"third"_s })
            shell->notes().createNote(text, false);
    }
    FakeNoteWindow* note(int i) const { return fake(shell->notes().panels().at(i)); }
    NoteModel& model(int i) const { return note(i)->model(); }
    void tickFor(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            clock.advance(1);
            shell->peelTicker().peelTick();
        }
    }
    QStringList trashTitles() const
    {
        QStringList titles;
        for (const auto& item : shell->notes().trash().items())
            titles.append(item.record.text.section(u'\n', 0, 0));
        return titles;
    }

    std::unique_ptr<AppDelegate> shell;
};

} // namespace

TEST_F(PeelTickerTest, TenMinuteTimerRisesThenPeelsIntoRecentlyDeletedAndIsAnnounced)
{
    note(1)->setPeelAway(clock.now().addSecs(600));
    EXPECT_EQ(model(1).peelUrgency(), 0.0);
    tickFor(300);
    EXPECT_NEAR(model(1).peelUrgency(), 0.5, 0.02);
    tickFor(299);
    EXPECT_EQ(note(1)->peelAways, 0);
    tickFor(1);
    EXPECT_EQ(note(1)->peelAways, 1);
    EXPECT_FALSE(model(1).expiresAt()); // never a second peel of the same note
    clock.advance(NotePeeler::kCloseDelay);
    ASSERT_EQ(shell->notes().panels().size(), 2);
    EXPECT_EQ(trashTitles(), QStringList { u"second"_s });
    EXPECT_FALSE(shell->notes().trash().items().first().record.expiresAt);
    ASSERT_EQ(notifications.sent.size(), 1U);
    EXPECT_EQ(notifications.sent[0].first, u"Note peeled away"_s);
    EXPECT_EQ(notifications.sent[0].second, PeelAway::peeledBody(u"second"_s));
}

TEST_F(PeelTickerTest, TwoNotesDueInOneTickBothPeelInPanelOrder)
{
    note(2)->setPeelAway(clock.now().addSecs(2));
    note(0)->setPeelAway(clock.now().addMSecs(1500));
    tickFor(1);
    EXPECT_EQ(note(0)->peelAways + note(2)->peelAways, 0);
    tickFor(1);
    EXPECT_EQ(note(0)->peelAways, 1);
    EXPECT_EQ(note(2)->peelAways, 1);
    EXPECT_EQ(note(1)->peelAways, 0);
    clock.advance(1);
    ASSERT_EQ(notifications.sent.size(), 2U);
    EXPECT_EQ(notifications.sent[0].second, PeelAway::peeledBody(u"first"_s));
    EXPECT_EQ(notifications.sent[1].second, PeelAway::peeledBody(u"third"_s));
}

TEST_F(PeelTickerTest, HiddenNoteFadesAndEmptyNoteIsDroppedButAnnounced)
{
    note(0)->visible = false;
    note(0)->setPeelAway(clock.now().addMSecs(500)); // under a second: window 1 s
    EXPECT_NEAR(model(0).peelUrgency(), 0.5, 1e-9);
    model(2).setContent(RichText());
    ASSERT_TRUE(model(2).isEmpty());
    note(2)->setPeelAway(clock.now().addSecs(-10)); // already past
    EXPECT_EQ(model(2).peelUrgency(), 1.0);
    tickFor(1);
    EXPECT_TRUE(note(0)->faded);
    clock.advance(NotePeeler::kCloseDelay);
    EXPECT_EQ(shell->notes().panels().size(), 1);
    EXPECT_EQ(trashTitles(), QStringList { u"first"_s });
    EXPECT_EQ(notifications.sent.size(), 2U);
}

TEST_F(PeelTickerTest, KeepClearsAndTheTickResetsAStaleUrgencyOnce)
{
    note(0)->setPeelAway(clock.now().addSecs(60));
    tickFor(30);
    EXPECT_GT(model(0).peelUrgency(), 0.4);
    note(0)->setPeelAway(std::nullopt);
    EXPECT_FALSE(model(0).expiresAt());
    EXPECT_FALSE(model(0).expiryStart());
    EXPECT_EQ(model(0).peelUrgency(), 0.0);

    model(1).setPeelUrgency(0.7);
    int announcements = 0;
    QObject::connect(&model(1), &NoteModel::aboutToChange, [&] { ++announcements; });
    tickFor(3);
    EXPECT_EQ(model(1).peelUrgency(), 0.0);
    EXPECT_EQ(announcements, 1);
}

TEST_F(PeelTickerTest, UntimedNotesAreNotTouched)
{
    int announcements = 0;
    for (int i = 0; i < 3; ++i)
        QObject::connect(&model(i), &NoteModel::aboutToChange, [&] { ++announcements; });
    shell->launch();
    EXPECT_TRUE(shell->peelTicker().isRunning());
    tickFor(10);
    EXPECT_EQ(announcements, 0);
}
