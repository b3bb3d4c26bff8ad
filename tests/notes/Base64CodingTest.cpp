/*
 * Compares the project's own Base64 coding with Qt's. Encoding must give the same text as
 * toBase64() and decode back to the same bytes. Decoding is measured against a reference built on
 * Qt's strict mode, first with chosen bad inputs and then with random ones, where both must agree
 * on refusal as well as on content.
 */
#include "notes/JsonCoding.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// What Qt's strict decoder accepts, behind the same character and length checks.
std::optional<QByteArray> qtStrictBase64(const QString& text)
{
    if (text.size() % 4 != 0) return std::nullopt;
    for (const QChar c : text) {
        // Runs before toLatin1(), which cannot represent characters above U+00FF and would change
        // them before the decoder saw them.
        const char16_t u = c.unicode();
        const bool valid = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')
            || (u >= '0' && u <= '9') || u == '+' || u == '/' || u == '=';
        if (!valid) return std::nullopt;
    }
    auto result
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return std::nullopt;
    return *result;
}

TEST(Base64Coding, EncodesLikeQtAndReadsBackEveryLength)
{
    // A fixed seed repeats the same bytes on each run.
    QRandomGenerator random(7);
    // Covers all three remainders of the length by 3, and so no, one and two padding signs. Size 0
    // must return empty data, not nullopt.
    for (int size = 0; size < 70; ++size) {
        QByteArray data(size, Qt::Uninitialized);
        for (char& byte : data)
            byte = char(random.bounded(256));
        const QString text = JsonCoding::base64Text(data);
        EXPECT_EQ(text, QString::fromLatin1(data.toBase64())) << size;
        EXPECT_EQ(JsonCoding::dataFromBase64(text), std::optional<QByteArray>(data)) << size;
    }
}

TEST(Base64Coding, RejectsWhatTheStrictDecoderRejects)
{
    // Each text breaks one or more rules: length, alphabet, or padding that is too long or not at
    // the end.
    const QString cases[] = { QStringLiteral("A==="), QStringLiteral("===="),
        QStringLiteral("AA=A"), QStringLiteral("=AAA"), QStringLiteral("AAA"),
        QStringLiteral("AB=\u00e9"), QStringLiteral("AB D"), QStringLiteral("AB-_"),
        QStringLiteral("AB==CDEF"), QStringLiteral("ABCD\n"), QStringLiteral("AB\u0141D") };
    for (const QString& text : cases) {
        EXPECT_EQ(qtStrictBase64(text), std::nullopt) << text.toStdString();
        EXPECT_EQ(JsonCoding::dataFromBase64(text), std::nullopt) << text.toStdString();
    }
}

TEST(Base64Coding, DecodesRandomTextLikeQt)
{
    // Few symbols, so padding in odd places and stray bits come up often.
    const QString symbols = QStringLiteral("AQgw/+=\u00e9");
    QRandomGenerator random(11);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // Gives lengths 0, 4, 8 or 12, with one more character in about a third of the rounds to
        // break the length rule.
        const int size = int(random.bounded(4)) * 4 + int(random.bounded(3) == 0);
        for (int i = 0; i < size; ++i)
            text += symbols[random.bounded(symbols.size())];
        const std::optional<QByteArray> expected = qtStrictBase64(text);
        ASSERT_EQ(JsonCoding::dataFromBase64(text), expected) << text.toStdString();
        if (expected) ++accepted;
    }
    EXPECT_GT(accepted, 100);
}

} // namespace
