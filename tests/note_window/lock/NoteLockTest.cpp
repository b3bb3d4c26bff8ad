/*
 * Follows a note's password lock from locking through the password request to the answer, with a
 * real NoteModel behind it. Asking and opening are separate steps: unlockWithPassword only emits a
 * request with its reason, and the note opens when finishUnlock brings a success, a part the tests
 * play themselves. The model holds two flags, one for having a lock and one for being open at the
 * moment, and most checks are about keeping the two consistent.
 */
#include "note_window/lock/NoteLock.h"

#include "notes/NoteModel.h"
#include "platform/Authenticator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// verify never calls back, so a note can open here only through finishUnlock or the model's own
// setter.
class SwitchableAuthenticator final : public Authenticator {
public:
    bool isAvailable() const override { return available; }
    void verify(QByteArray, Verified) override { }
    bool available = true;
};

class NoteLockTest : public ::testing::Test {
protected:
    NoteLockTest()
    {
        // Without a context object the lambdas run directly inside the emit, so the counters are
        // up to date as soon as a call on the lock returns.
        QObject::connect(&lock, &NoteLock::closed, [this] { ++closings; });
        QObject::connect(&lock, &NoteLock::opened, [this] { ++frontings; });
        QObject::connect(&lock, &NoteLock::passwordRequested,
            [this](const QString& reason) { reasons.push_back(reason); });
    }

    NoteModel model { QUuid::createUuid(), RichText(QStringLiteral("secret plans")), 0, QString(),
        QRectF(), false, std::nullopt, true };
    SwitchableAuthenticator authenticator;
    // Must stay below the model and the authenticator: members are initialised in the order of
    // declaration, and this one takes both.
    NoteLock lock { model, &authenticator };
    int closings = 0;
    int frontings = 0;
    std::vector<QString> reasons;
};

TEST_F(NoteLockTest, LockClosesAtOnceWithoutAsking)
{
    // An edit in progress, to show that locking ends it.
    model.setEditingTitle(true);
    ASSERT_TRUE(lock.canLock());
    lock.lockWithPassword();
    EXPECT_TRUE(model.isLocked());
    EXPECT_FALSE(model.isUnlocked());
    EXPECT_FALSE(model.isEditingTitle());
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(reasons.empty());
    EXPECT_FALSE(lock.isTextReadable());
    EXPECT_FALSE(lock.canLock());
}

TEST_F(NoteLockTest, NoLockWithoutAuthentication)
{
    authenticator.available = false;
    EXPECT_FALSE(lock.canLock());
    // lockWithPassword applies the condition itself and does not rely on the caller having asked
    // canLock first.
    lock.lockWithPassword();
    EXPECT_FALSE(model.isLocked());
}

TEST_F(NoteLockTest, UnlockAsksWithTheDisplayTitle)
{
    lock.lockWithPassword();
    struct Case {
        const char* name;
        QString customTitle;
        bool success;
    };
    const Case cases[] = {
        { "wrong password or cancel", QString(), false },
        { "untitled", QString(), true },
        { "titled", QStringLiteral("Taxes"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model, and the one before may have left it open.
        model.setUnlocked(false);
        model.setCustomTitle(c.customTitle);
        reasons.clear();
        frontings = 0;
        lock.unlockWithPassword();
        ASSERT_EQ(reasons.size(), 1u);
        // An empty custom title falls back to “Locked Note”, so the text of the note does not show
        // up in the request.
        EXPECT_EQ(
            reasons[0], c.customTitle.isEmpty() ? u"unlock “Locked Note”" : u"unlock “Taxes”");
        EXPECT_FALSE(model.isUnlocked()); // nothing before the answer
        lock.finishUnlock(c.success);
        EXPECT_EQ(model.isUnlocked(), c.success);
        EXPECT_EQ(frontings, c.success ? 1 : 0);
        EXPECT_EQ(lock.isTextReadable(), c.success);
    }
    // An open note is not asked again.
    reasons.clear();
    lock.unlockWithPassword();
    EXPECT_TRUE(reasons.empty());
}

TEST_F(NoteLockTest, AnswerAfterTheLockWasRemovedDoesNothing)
{
    lock.lockWithPassword();
    lock.unlockWithPassword();
    ASSERT_EQ(reasons.size(), 1u);
    // The lock goes away between request and answer. A late success must then neither mark the
    // note as open nor emit opened.
    model.setLocked(false);
    lock.finishUnlock(true);
    EXPECT_FALSE(model.isUnlocked());
    EXPECT_EQ(frontings, 0);
}

TEST_F(NoteLockTest, RemoveAndLockNowActOnlyOnAnOpenNoteWhenTheyRun)
{
    lock.lockWithPassword();
    // A timer closed the note while the menu offering "Remove Password Lock" was open.
    lock.removePasswordLock();
    EXPECT_TRUE(model.isLocked());
    lock.lockNow();
    // The one closing is from lockWithPassword; lockNow on a closed note emits nothing.
    EXPECT_EQ(closings, 1);

    model.setUnlocked(true);
    lock.lockNow();
    EXPECT_TRUE(model.isLocked());
    EXPECT_FALSE(model.isUnlocked());
    EXPECT_EQ(closings, 2);

    model.setUnlocked(true);
    lock.removePasswordLock();
    EXPECT_FALSE(model.isLocked());
    // Removing the lock clears both flags, so no open state is left behind on a note without a
    // lock.
    EXPECT_FALSE(model.isUnlocked());
    EXPECT_TRUE(lock.isTextReadable());
    EXPECT_TRUE(reasons.empty()); // no authentication for either
}

TEST(NoteLockTextsTest, UnlockReasonQuotesTheTitle)
{
    // The & stays single here, unlike in the menu's application rows, which double it.
    EXPECT_EQ(NoteLock::unlockReason(QStringLiteral("A & B")), u"unlock “A & B”");
}

} // namespace
