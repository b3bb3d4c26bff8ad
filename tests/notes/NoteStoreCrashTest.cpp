/*
 * Starts the helper program again and again, kills it at a random moment while it saves, and
 * checks that the files left behind are complete. The helper continues from the generation it
 * finds, so the number may only grow from round to round.
 */
#include "notes/SavedNotes.h"

#include "support/TemporaryDirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The generation of a complete file, or -1 for a torn or mixed one.
int generationOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const auto saved = SavedNotes::decode(file.readAll());
    // The helper writes 40 records with one shared heading, so another count or differing headings
    // mean a mixed file.
    if (!saved || saved->notes.size() != 40) return -1;
    const QString heading = saved->notes.first().heading.value_or(QString());
    for (const NoteRecord& note : saved->notes) {
        if (note.heading != heading) return -1;
    }
    return heading.toInt();
}

} // namespace

TEST(NoteStoreCrash, KilledSavesLeaveCompleteFiles)
{
    TemporaryDirectory dir;
    const QString notes = dir.filePath(u"notes.json"_s);
    const QString backup = dir.filePath(u"notes.backup.json"_s);
    // A fixed seed gives the same series of delays in each run.
    QRandomGenerator random(20260101);
    int lastGeneration = 0;
    int killsMidRun = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        QProcess helper;
        helper.start(QString::fromUtf8(SKYLATCH_CRASH_HELPER), { dir.path() });
        ASSERT_TRUE(helper.waitForStarted());
        // Kill at a random moment once the loop of saves is running.
        ASSERT_TRUE(helper.waitForReadyRead(30000));
        QThread::usleep(random.bounded(0, 40000));
        helper.kill(); // SIGKILL
        ASSERT_TRUE(helper.waitForFinished());
        if (helper.exitStatus() == QProcess::CrashExit) ++killsMidRun;
        if (!QFileInfo::exists(notes)) continue;
        const int generation = generationOf(notes);
        // A torn file yields -1, which is below any earlier generation and fails here too.
        ASSERT_GE(generation, lastGeneration) << "notes.json torn or older";
        lastGeneration = generation;
        // The first save has no earlier file to keep, so a backup is expected from generation 2
        // on.
        if (generation > 1) {
            const int kept = generationOf(backup);
            ASSERT_GE(kept, 1) << "backup torn or missing";
            ASSERT_LE(kept, generation);
        }
    }
    EXPECT_EQ(killsMidRun, 30);
    // Each round waits for at least one finished save, so 30 rounds give at least 30.
    EXPECT_GE(lastGeneration, 30) << "some round saved nothing";
}
