/*
 * Checks a decoder that takes UTF-8 in pieces through add() and hands over the text through
 * take(). The yardstick is QString::fromUtf8 on the same bytes in one go, for valid and invalid
 * input alike.
 */
#include "platform/Utf8Pieces.h"

#include <gtest/gtest.h>

// Cut anywhere, once or twice, a text decodes as it does whole: characters
// of every length split between pieces, and invalid bytes where they cut.
TEST(Utf8Pieces, DecodesAsTheWholeDoesWhereverThePiecesAreCut)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "ascii", "plain text" },
        { "two, three and four bytes", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80 end" },
        { "a character at each end", "\xf0\x9f\x98\x80mid\xe2\x82\xac" },
        { "lone continuation bytes", "a\x80\x80\x80\x80\x80z" },
        { "a cut-short character before ascii", "x\xe2\x82y\xf0\x9f\x98z" },
        { "a cut-short character at the end", "ends in \xe2\x82" },
        { "overlong and surrogate forms", "\xc0\xaf \xed\xa0\x80 \xf8\x88\x80\x80\x80" },
        { "bytes that never start a character", "\xff\xfe\xc3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString whole = QString::fromUtf8(c.bytes);
        const QByteArrayView bytes(c.bytes);
        // Both cuts run from 0 to the full size and may coincide, so empty pieces at the start,
        // middle and end are covered, as is a four-byte character spread over all three pieces.
        for (qsizetype first = 0; first <= bytes.size(); ++first) {
            for (qsizetype second = first; second <= bytes.size(); ++second) {
                Utf8Pieces pieces;
                pieces.add(bytes.first(first));
                pieces.add(bytes.sliced(first, second - first));
                pieces.add(bytes.sliced(second));
                ASSERT_EQ(pieces.take().toStdU16String(), whole.toStdU16String())
                    << "cut at " << first << " and " << second;
            }
        }
    }
}

TEST(Utf8Pieces, StartsAfreshOnceTaken)
{
    Utf8Pieces pieces;
    // E2 9C are the first two bytes of a three-byte character. Taking ends the text there, so the
    // 93 added next must decode as a stray byte and not complete it.
    pieces.add("first \xe2\x9c");
    EXPECT_EQ(pieces.take(), QString::fromUtf8("first \xe2\x9c"));
    pieces.add("\x93 second");
    EXPECT_EQ(pieces.take(), QString::fromUtf8("\x93 second"));
}
