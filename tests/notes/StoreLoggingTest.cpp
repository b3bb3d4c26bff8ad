/*
 * Drives the note and trash stores into failures and checks what they log. Each table row sets up
 * a bad file or folder, runs a store against it and lists fragments the log must contain. A
 * message handler collects the output for the length of one row, and every row gets its own
 * directory, clock and emptied log.
 */
#include "notes/NoteStore.h"
#include "notes/TrashStore.h"

#include "support/FakeClock.h"
#include "support/TemporaryDirectory.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <functional>

// Failures the user is never shown still reach the developer's log, under
// the store's categories and with what went wrong.
namespace {

// Global because a Qt message handler is a plain function and can carry no state of its own.
QStringList g_messages;

void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // The category goes in front so that one fragment, such as "skylatch.store: cannot save",
    // checks both the category and how the message begins.
    g_messages.append(QString::fromUtf8(context.category) + u": " + message);
}

class CapturedLog {
public:
    CapturedLog() : m_previous(qInstallMessageHandler(collect)) { g_messages.clear(); }
    // Puts the earlier handler back even when a row leaves early.
    ~CapturedLog() { qInstallMessageHandler(m_previous); }
    QString text() const { return g_messages.join(u'\n'); }

private:
    QtMessageHandler m_previous;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT returns from this helper only; the calling row carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(StoreLoggingTest, SilentFailuresAreLoggedWithTheirCause)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder, FakeClock& clock)> run;
        // Fragments are looked up one by one in the joined text, so their order does not matter
        // and other messages may appear too.
        QStringList expected;
    };
    const Case cases[] = {
        { "save that fails",
            [](const QString& folder, FakeClock& clock) {
                // A folder where the notes file belongs: the save cannot replace it.
                ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("notes.json")));
                NoteStore store(folder, clock);
                EXPECT_FALSE(store.saveNow({}));
            },
            { QStringLiteral("skylatch.store: cannot save"), QStringLiteral("notes.json") } },
        { "unreadable notes file kept aside",
            [](const QString& folder, FakeClock& clock) {
                writeFile(folder + u"/notes.json", "{ not json");
                NoteStore store(folder, clock);
                EXPECT_TRUE(store.load().isEmpty());
                EXPECT_TRUE(store.saveNow({}));
            },
            { QStringLiteral("skylatch.store: cannot decode"),
                QStringLiteral("no readable notes file; starting with no notes"),
                QStringLiteral("kept the unreadable"), QStringLiteral("notes.unreadable-") } },
        { "unreadable trash file",
            [](const QString& folder, FakeClock& clock) {
                // The array is never closed, so it cannot parse as JSON.
                writeFile(folder + u"/trash.json", "[ 1, 2");
                TrashStore trash(folder, clock);
                EXPECT_TRUE(trash.items().isEmpty());
            },
            { QStringLiteral("skylatch.trash: cannot read"), QStringLiteral("starting empty") } },
    };
    for (const Case& c : cases) {
        // Names the row in any failure below, including those raised inside its lambda.
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        FakeClock clock;
        CapturedLog log;
        c.run(directory.path(), clock);
        for (const QString& expected : c.expected)
            EXPECT_TRUE(log.text().contains(expected)) << log.text().toStdString();
    }
}

} // namespace
