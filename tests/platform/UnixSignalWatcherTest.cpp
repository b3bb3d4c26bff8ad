/*
 * Sends real signals to the test process and checks that a watcher reports them from Qt's event
 * loop, in the order sent. It also checks that a second watcher stays inactive while the first
 * lives, and that destroying the first restores the default action.
 */
#include "platform/UnixSignalWatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

TEST(UnixSignalWatcherTest, SignalsArriveOnTheEventLoopInOrder)
{
    std::vector<int> received;
    {
        UnixSignalWatcher watcher({ SIGUSR1, SIGUSR2 });
        ASSERT_TRUE(watcher.isWatching());
        QObject::connect(&watcher, &UnixSignalWatcher::received,
            [&received](int number) { received.push_back(number); });
        ::kill(::getpid(), SIGUSR1);
        ::kill(::getpid(), SIGUSR2);
        EXPECT_TRUE(received.empty()) << "nothing runs inside the signal handler";
        QElapsedTimer timer;
        timer.start();
        // The two-second limit turns a lost signal into a failed comparison below instead of a
        // hang.
        while (received.size() < 2 && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(received, (std::vector<int> { SIGUSR1, SIGUSR2 }));

        // A second watcher in the same process watches nothing.
        const UnixSignalWatcher second({ SIGUSR1 });
        EXPECT_FALSE(second.isWatching());
    }
    // Gone: the default action is back (SIGUSR1 would end the process).
    struct sigaction current = {};
    ::sigaction(SIGUSR1, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

} // namespace
