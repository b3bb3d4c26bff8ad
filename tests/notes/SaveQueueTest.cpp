/*
 * Checks that saves run one at a time on another thread, that a newer waiting save replaces an
 * older one, and that outcomes come back to the owner. Each test submits numbered writes, and a
 * held one blocks its thread on a semaphore so that the test can arrange what waits behind it.
 * What ran and what was reported gather in the fixture's lists, which are compared after finish()
 * or once the event loop has delivered.
 */
#include "notes/SaveQueue.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes that note which ran, on which thread; the first may be held until
// the test lets it go.
class SaveQueueTest : public ::testing::Test {
protected:
    SaveQueueTest()
    {
        // With the queue as context object, the lambda runs on the queue's own thread, so the
        // reported lists need no lock.
        QObject::connect(
            &queue, &SaveQueue::finished, &queue, [this](bool saved, const QString& error) {
                reported.append({ saved, error });
                reportedOn.append(QThread::currentThread());
            });
    }

    // Even numbers succeed and odd ones fail: write(3) yields { false, "write 3" }, so an outcome
    // shows which write it came from.
    SaveQueue::Write write(int n, bool held = false)
    {
        return [this, n, held] {
            if (held) {
                started.release();
                mayFinish.acquire();
            }
            const QMutexLocker lock(&guard);
            written.append(n);
            writtenOn.append(QThread::currentThread());
            return SaveQueue::Outcome { n % 2 == 0, u"write %1"_s.arg(n) };
        };
    }

    QMutex guard;
    QList<int> written;
    QList<QThread*> writtenOn;
    QSemaphore started;
    QSemaphore mayFinish;
    QList<std::pair<bool, QString>> reported;
    QList<QThread*> reportedOn;
    // Declared last so that it is destroyed first, while the lists, mutex and semaphores its
    // writes use still exist.
    SaveQueue queue;
};

} // namespace

TEST_F(SaveQueueTest, WritesOneAtATimeOffTheCallersThreadAndOnlyForward)
{
    queue.submit(write(1, true));
    // Write 1 must already be running; if it were still waiting, the next submit could replace it.
    ASSERT_TRUE(started.tryAcquire(1, 10000));
    // Both wait behind the first; the later replaces the earlier.
    queue.submit(write(2));
    queue.submit(write(3));
    mayFinish.release();
    queue.finish();
    EXPECT_EQ(written, (QList<int> { 1, 3 }));
    ASSERT_EQ(writtenOn.size(), 2);
    EXPECT_NE(writtenOn.at(0), QThread::currentThread());
    EXPECT_NE(writtenOn.at(1), QThread::currentThread());
    EXPECT_EQ(reported,
        (QList<std::pair<bool, QString>> { { false, u"write 1"_s }, { false, u"write 3"_s } }));
}

TEST_F(SaveQueueTest, DroppingWhatWaitsLeavesTheWriteUnderWay)
{
    queue.submit(write(1, true));
    ASSERT_TRUE(started.tryAcquire(1, 10000));
    queue.submit(write(2));
    queue.dropWaiting();
    mayFinish.release();
    queue.finish();
    EXPECT_EQ(written, QList<int> { 1 });
    // Nothing left to run: a later finish has nothing to wait for.
    queue.finish();
    EXPECT_EQ(reported.size(), 1);
}

// What the quit save relies on.
TEST_F(SaveQueueTest, FinishReturnsOnlyOnceTheWriteUnderWayIsDoneAndReported)
{
    queue.submit(write(6, true));
    ASSERT_TRUE(started.tryAcquire(1, 10000));
    // Released from a second thread because finish() blocks this one. Either may come first, since
    // the semaphore keeps the permit.
    std::thread release([this] { mayFinish.release(); });
    queue.finish();
    release.join();
    EXPECT_EQ(written, QList<int> { 6 });
    EXPECT_EQ(reported, (QList<std::pair<bool, QString>> { { true, u"write 6"_s } }));
}

TEST_F(SaveQueueTest, OutcomesReachTheOwnersThreadThroughItsEventLoop)
{
    queue.submit(write(4));
    // No finish() here: qWaitFor processes events, and that alone has to bring the outcome in.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reported.isEmpty(); }));
    EXPECT_EQ(reported, (QList<std::pair<bool, QString>> { { true, u"write 4"_s } }));
    EXPECT_EQ(reportedOn, QList<QThread*> { QCoreApplication::instance()->thread() });
}
