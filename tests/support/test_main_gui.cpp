#include <QApplication>

#include <gtest/gtest.h>

// Widget tests: a full application on whatever platform the test names
// (offscreen for view tests, xcb under Xvfb for window-system tests).
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
