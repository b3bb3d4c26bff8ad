/*
 * Offers several megabytes of numbered lines through an XclipOwner and pastes them into a shown
 * ChecklistTextView, once plain and once as Markdown. Each case builds a new view, runs the
 * command, checks that the insertion is still under way and sends a key. It then lets the event
 * loop run until the insertion ends and compares the text.
 */
#include "editor/widgets/ChecklistTextView.h"

#include "platform/X11Connection.h"
#include "support/TemporaryDirectory.h"
#include "support/XclipOwner.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    EditorCommand command;
};

} // namespace

// Ctrl+V and Paste Markdown of another program's 3 MB clipboard: the key
// returns before the text has come, keys typed meanwhile follow the paste,
// and the note ends up holding all of it.
TEST(ClipboardPaste, LargeClipboardComesOverTheEventLoopAndKeysFollowIt)
{
    ASSERT_NE(X11Connection::qtConnection(), nullptr);
    QByteArray offered;
    for (int n = 0; offered.size() < 3 * 1024 * 1024; ++n)
        offered += "line " + QByteArray::number(n) + " of the clipboard\n";
    offered += "last line";
    TemporaryDirectory folder;
    XclipOwner owner(folder.path(), offered, QStringLiteral("UTF8_STRING"));
    for (const Case& c : { Case { "paste", EditorCommand::Paste },
             Case { "paste markdown", EditorCommand::PasteMarkdown } }) {
        SCOPED_TRACE(c.name);
        ChecklistTextView view;
        view.resize(300, 300);
        view.show();
        view.runCommand(c.command);
        EXPECT_EQ(view.content().length(), 0);
        EXPECT_TRUE(view.isInsertingSlices());
        QTest::keyClick(&view, Qt::Key_Z);
        // qWaitFor runs the event loop, which the paste needs to go on; it gives up after 60000
        // ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isInsertingSlices(); }, 60000));
        const QString text = view.content().text();
        if (c.command == EditorCommand::Paste) {
            EXPECT_EQ(text, QString::fromUtf8(offered) + QLatin1Char('z'));
        } else {
            // The Markdown case checks the two ends, not the characters between, so a change to
            // the inner line breaks would pass here.
            EXPECT_TRUE(text.startsWith(QStringLiteral("line 0 of the clipboard")));
            EXPECT_TRUE(text.endsWith(QLatin1Char('z'))) << qPrintable(text.right(40));
            EXPECT_TRUE(text.contains(QStringLiteral("last line")));
        }
    }
}
