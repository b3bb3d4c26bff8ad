#include "note_window/lock/PasswordDialog.h"
#include "note_window/lock/PasswordUnlock.h"
#include "platform/Authenticator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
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
    void verify(QByteArray password, std::function<void(bool)> done) override
    {
        passwords.append(password);
        const bool success = password == "hunter2";
        QTimer::singleShot(0, this, [done, success] { done(success); });
    }
    QList<QByteArray> passwords;
};

// Types text as key events, also letters QTest has no key for.
void type(QWidget* field, const QString& text)
{
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &press);
    }
}

PasswordDialog* openDialog(QWidget& panel)
{
    return panel.findChild<PasswordDialog*>();
}

TEST(PasswordDialogTest, ShowsTheReasonAndHandsThePasswordOnOnce)
{
    QWidget panel;
    PasswordDialog dialog(QStringLiteral("unlock “<b>Taxes</b>”"), &panel);
    EXPECT_TRUE(dialog.reason().contains(u"unlock “<b>Taxes</b>”"));
    EXPECT_EQ(dialog.passwordField()->echoMode(), QLineEdit::Password);
    QSignalSpy entered(&dialog, &PasswordDialog::passwordEntered);
    dialog.open();
    type(dialog.passwordField(), QStringLiteral("pässword"));
    QTest::mouseClick(dialog.unlockButton(), Qt::LeftButton);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toByteArray(), QStringLiteral("pässword").toUtf8());
    EXPECT_TRUE(dialog.passwordField()->text().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(PasswordUnlockTest, RightPasswordUnlocksWrongAndCancelDoNot)
{
    struct Case {
        const char* name;
        std::optional<QString> typed; // none: Cancel
        std::optional<bool> reply;
        int checks;
    };
    const Case cases[] = {
        { "right password", QStringLiteral("hunter2"), true, 1 },
        { "wrong password", QStringLiteral("hunter3"), false, 1 },
        { "cancel", std::nullopt, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget panel;
        FakeAuthenticator authenticator;
        std::optional<bool> reply;
        int replies = 0;
        PasswordUnlock::ask(
            &panel, authenticator, QStringLiteral("unlock “Locked Note”"), [&](bool success) {
                reply = success;
                ++replies;
            });
        PasswordDialog* dialog = openDialog(panel);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->reason().contains(u"unlock “Locked Note”"));
        if (c.typed) {
            type(dialog->passwordField(), *c.typed);
            QTest::mouseClick(dialog->unlockButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
        // The check runs off the click; only a cancel answers at once.
        EXPECT_EQ(reply.has_value(), !c.typed);
        QTRY_VERIFY_WITH_TIMEOUT(reply.has_value(), 2000);
        QTest::qWait(20);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(replies, 1);
        EXPECT_EQ(authenticator.passwords.size(), c.checks);
    }
}

} // namespace
