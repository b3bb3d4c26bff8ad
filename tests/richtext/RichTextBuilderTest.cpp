/*
 * Builds the same text twice, through RichTextBuilder and by appending to a RichText, and expects
 * equal results for 0 to 39 pieces.
 */
#include "richtext/RichTextBuilder.h"

#include <gtest/gtest.h>

TEST(RichTextBuilder, EqualsAppendingPieceByPiece)
{
    TextAttributes bold;
    bold.font = FontDescriptor::system(14, true);
    TextAttributes red;
    red.foreground = TextColor::rgba(1, 0, 0);

    for (int pieces = 0; pieces < 40; ++pieces) {
        RichTextBuilder builder;
        RichText expected;
        for (int i = 0; i < pieces; ++i) {
            // The cycles of 7, 3 and 5 drift against each other, so empty text, both attribute
            // sets and whole RichText pieces meet in varied combinations; piece 24 is empty text
            // followed by "+".
            const QString text = i % 7 == 3 ? QString() : QString::number(i);
            const TextAttributes& attributes = (i % 3 == 0) ? bold : red;
            if (i % 5 == 4) {
                RichText piece(text, attributes);
                piece.append(QStringLiteral("+"), bold);
                builder.append(piece);
                expected.append(piece);
            } else {
                builder.append(text, attributes);
                expected.append(text, attributes);
            }
        }
        EXPECT_EQ(std::move(builder).build(), expected) << pieces;
    }
}
