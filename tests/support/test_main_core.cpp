#include <QCoreApplication>

#include <gtest/gtest.h>

// Logic tests: an event loop for timers and signals, no display.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
