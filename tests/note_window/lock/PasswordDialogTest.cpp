/*
 * Tests the password sheet alone and then the whole exchange around it. In the first test the test
 * itself plays the checker: the dialog hands out the typed bytes, stays busy, and is freed for
 * another try by showWrongPassword. In the second, PasswordUnlock::ask puts up the dialog, passes
 * each password to the authenticator and reports a single final answer, whatever mix of wrong
 * passwords and Cancel came before it.
 */
#include "note_window/widgets/lock/PasswordDialog.h"
#include "note_window/widgets/lock/PasswordUnlock.h"
#include "platform/Authenticator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers like a real authenticator: later, on this thread.
class FakeAuthenticator final : public Authenticator {
public:
    bool isAvailable() const override { return true; }
    void verify(QByteArray password, Verified done) override
    {
        // Kept so that the tests can count the checks, including one whose answer comes too late
        // to matter.
        passwords.append(password);
        const bool success = password == "hunter2";
        // The zero timer fires only once control is back in the event loop, which leaves the
        // dialog busy long enough to be looked at or cancelled. With this object as context, no
        // answer comes after it is destroyed.
        QTimer::singleShot(0, this, [done, success] { done(success); });
    }
    QList<QByteArray> passwords;
};

// Types text as key events, also letters QTest has no key for.
void type(QWidget* field, const QString& text)
{
    for (const QChar character : text) {
        // A line edit inserts the text of the event, so the key code can stay unknown; this is how
        // the ä gets in.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &press);
    }
}

// ask() returns the PasswordUnlock and not the dialog, so the dialog is looked up among the
// panel's descendants. The result is null if there is none.
PasswordDialog* openDialog(QWidget& panel)
{
    return panel.findChild<PasswordDialog*>();
}

TEST(PasswordDialogTest, ShowsTheReasonAndHandsThePasswordOnOnce)
{
    QWidget panel;
    PasswordDialog dialog(QStringLiteral("unlock “<b>Taxes</b>”"), &panel);
    // Markup in a title has to come through literally, tags included.
    EXPECT_TRUE(dialog.reason().contains(u"unlock “<b>Taxes</b>”"));
    EXPECT_EQ(dialog.passwordField()->echoMode(), QLineEdit::Password);
    QSignalSpy entered(&dialog, &PasswordDialog::passwordEntered);
    dialog.open();
    type(dialog.passwordField(), QStringLiteral("pässword"));
    QTest::mouseClick(dialog.unlockButton(), Qt::LeftButton);
    ASSERT_EQ(entered.count(), 1);
    // The bytes are UTF-8: ä takes two, so eight letters make nine bytes.
    EXPECT_EQ(entered.at(0).at(0).toByteArray(), QStringLiteral("pässword").toUtf8());
    // The field is emptied as soon as the password is handed on, not when the answer arrives.
    EXPECT_TRUE(dialog.passwordField()->text().isEmpty());

    // Busy while the answer is out: nothing more goes, Cancel still works.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isBusy());
    EXPECT_FALSE(dialog.passwordField()->isEnabled());
    EXPECT_FALSE(dialog.unlockButton()->isEnabled());
    EXPECT_TRUE(dialog.cancelButton()->isEnabled());
    // Sent to the dialog, as the field is disabled. Return must not get past the disabled button
    // and send a second password.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1);

    dialog.showWrongPassword();
    EXPECT_FALSE(dialog.isBusy());
    EXPECT_TRUE(dialog.passwordField()->isEnabled());
    EXPECT_EQ(dialog.status(), QStringLiteral("Wrong password. Try again."));
    type(dialog.passwordField(), QStringLiteral("again"));
    QTest::mouseClick(dialog.unlockButton(), Qt::LeftButton);
    EXPECT_EQ(entered.count(), 2);
    // The old message goes when the next check starts, so it cannot be taken for the new result.
    EXPECT_TRUE(dialog.status().isEmpty());
    // The second password has had no answer, so this Cancel comes while the dialog is busy again.
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(PasswordUnlockTest, RightPasswordUnlocksWrongAsksAgainCancelAlwaysWorks)
{
    // reply is the final answer expected from PasswordUnlock, checks the number of passwords that
    // reach the authenticator.
    struct Case {
        const char* name;
        QStringList typed; // each followed by Unlock, then Cancel if still open
        bool cancelWhileChecking;
        std::optional<bool> reply;
        int checks;
    };
    const Case cases[] = {
        { "right password", { QStringLiteral("hunter2") }, false, true, 1 },
        { "wrong then right", { QStringLiteral("hunter3"), QStringLiteral("hunter2") }, false, true,
            2 },
        { "wrong then cancel", { QStringLiteral("hunter3") }, false, false, 1 },
        { "cancel", {}, false, false, 0 },
        { "cancel while checking", { QStringLiteral("hunter2") }, true, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget panel;
        FakeAuthenticator authenticator;
        std::optional<bool> reply;
        int replies = 0;
        const PasswordUnlock* unlock
            = PasswordUnlock::ask(&panel, authenticator, QStringLiteral("unlock “Locked Note”"));
        // Connected after ask() has returned, so an answer given inside that call would be missed.
        QObject::connect(unlock, &PasswordUnlock::answered, &panel, [&](bool success) {
            reply = success;
            ++replies;
        });
        // A QPointer, as the dialog may be deleted once it has closed; the checks further down
        // accept either a hidden or a deleted one.
        QPointer<PasswordDialog> dialog = openDialog(panel);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->reason().contains(u"unlock “Locked Note”"));
        for (const QString& typed : c.typed) {
            type(dialog->passwordField(), typed);
            QTest::mouseClick(dialog->unlockButton(), Qt::LeftButton);
            EXPECT_TRUE(dialog->isBusy());
            // Leaves with the check still out, so the Cancel below meets a busy dialog.
            if (c.cancelWhileChecking) break;
            // The check answers later; a wrong password keeps the sheet.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return reply.has_value() || !dialog->isBusy(); }, 2000));
            // A wrong password is settled between dialog and user: the caller hears nothing until
            // a right one or Cancel.
            if (typed != QStringLiteral("hunter2")) {
                EXPECT_FALSE(reply.has_value());
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(dialog->status(), QStringLiteral("Wrong password. Try again."));
            }
        }
        if (!reply && dialog) QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Nothing waits between the click and this line, so Cancel has to answer within the click
        // itself.
        ASSERT_TRUE(reply.has_value());
        // Turns the event loop so that the timer of a cancelled check fires. In "cancel while
        // checking" it brings a success for hunter2, yet the reply must stay false and the count
        // at 1.
        QTest::qWait(20); // a late answer of the check changes nothing
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(replies, 1);
        EXPECT_EQ(authenticator.passwords.size(), c.checks);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, 3000));
    }
}

} // namespace
