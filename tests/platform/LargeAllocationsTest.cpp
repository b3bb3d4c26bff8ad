#include "platform/LargeAllocations.h"

#include <QString>

#include <gtest/gtest.h>

#include <malloc.h>

#include <vector>

namespace {

std::size_t mappedBytes()
{
    return mallinfo2().hblkhd;
}

} // namespace

// A freed 30 MB block is what raises glibc's threshold on its own; a text then
// grown to 6 MB a piece at a time, as a large paste grows a note, must still
// be a mapping (growing it moves pages) rather than a heap block (growing it
// copies it whole).
TEST(LargeAllocations, GrownTextIsMappedAfterALargerBlockWasFreed)
{
    ASSERT_TRUE(mapLargeAllocationsApart());
    {
        std::vector<char> freedRead(std::size_t(30) << 20, 'x');
        ASSERT_EQ(freedRead.back(), 'x');
    }
    const std::size_t before = mappedBytes();
    QString text;
    const QString piece(64 * 1024, u'x');
    while (text.size() < 3 * 1024 * 1024)
        text.append(piece);
    EXPECT_GE(mappedBytes(), before + std::size_t(text.size()) * sizeof(QChar));

    // Below the threshold nothing changes: the heap keeps small buffers.
    const std::size_t withText = mappedBytes();
    const QString small(int(kLargeAllocation / sizeof(QChar) / 4), u'y');
    EXPECT_EQ(mappedBytes(), withText);
}
