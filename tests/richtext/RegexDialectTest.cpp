/*
 * Compiles patterns with RegexDialect::compile(), prepares subjects with matchable(), and checks
 * that the match has the position and length ICU would report. The first test runs a table with
 * one pattern and one subject in each row. The second looks at matchable() alone, which has to
 * keep the text's length so that offsets found in the prepared subject still fit the original.
 */
#include "richtext/RegexDialect.h"

#include <gtest/gtest.h>

namespace {

// Reads up to the terminating null, so a test string cannot hold U+0000. Unpaired surrogates come
// through unchanged, which the surrogate cases need.
QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

// Matches as the ICU engine gives them, around the characters where PCRE2's
// defaults differ.
TEST(RegexDialect, MatchesLikeIcu)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* subject;
        int start; // -1: no match
        int length;
    };
    // Some literals are split because a hex escape swallows every hex digit after it: `\x0Bb`
    // would be the single character U+00BB. In the `$` rows, "abc\n\n" fails because `$` may stand
    // before one final terminator and `.` cannot cross the other.
    const Case cases[] = {
        // `.` stops at every line terminator.
        { u"a.b", u"a\rb", -1, 0 },
        { u"a.b", u"a\u2028b", -1, 0 },
        { u"a.b", u"a\u0085b", -1, 0 },
        { u"a.b",
            u"a\x0B"
            u"b",
            -1, 0 },
        { u"a.b",
            u"a\x0C"
            u"b",
            -1, 0 },
        { u"a.b", u"a\tb", 0, 3 },
        { u"a.b",
            u"a\xD800"
            u"b",
            0, 3 },
        { u"a[.]", u"a.", 0, 2 },
        { u"a\\.", u"a.", 0, 2 },
        // `$` at the end or before one final terminator.
        { u"^(.*)$", u"abc", 0, 3 },
        { u"^(.*)$", u"abc\n", 0, 3 },
        { u"^(.*)$", u"abc\r", 0, 3 },
        { u"^(.*)$", u"abc\r\n", 0, 3 },
        { u"^(.*)$", u"abc\u2028", 0, 3 },
        { u"^(.*)$", u"abc\u0085", 0, 3 },
        { u"^(.*)$", u"ab\rc", -1, 0 },
        { u"^(.*)$", u"abc\n\n", -1, 0 },
        { u"^a\\r$", u"a\r\n", -1, 0 },
        { u"^a\\r?\\n$", u"a\r\n", 0, 3 },
        { u"x[$]", u"x$", 0, 2 },
        // `\s` is [\t\n\f\r\p{Z}]: no VT, no NEL; separators yes.
        { u"a\\sb",
            u"a\x0B"
            u"b",
            -1, 0 },
        { u"a\\sb", u"a\u0085b", -1, 0 },
        { u"a\\sb", u"a\u180Eb", -1, 0 },
        { u"a\\sb", u"a\u2028b", 0, 3 },
        { u"a\\sb", u"a\u3000b", 0, 3 },
        { u"a[\\s,]b", u"a\u00A0b", 0, 3 },
        { u"a\\Sb", u"a\u0085b", 0, 3 },
        // `\w` includes marks and connectors, not other numbers.
        { u"^\\w+$", u"x\u0301\u203F", 0, 3 },
        { u"^\\w+$", u"\u00BD", -1, 0 },
        { u"^\\w+$", u"\u200D", 0, 1 },
        { u"^\\W$", u"\u00BD", 0, 1 },
        { u"(?<![*\\w])\\*", u"\u0301*", -1, 0 },
        { u"\\d+", u"x\u0663\u0664", 1, 2 },
        // Quoted text is left alone.
        { u"\\Q.$\\E", u"a.$", 1, 2 },
    };
    for (const Case& c : cases) {
        const QString pattern = u(c.pattern);
        const QString subject = u(c.subject);
        SCOPED_TRACE(pattern.toStdString() + " on " + subject.toStdString());
        const QRegularExpression regex = RegexDialect::compile(pattern);
        // An invalid pattern matches nothing, so without this check the rows expecting -1 would
        // pass for the wrong reason.
        ASSERT_TRUE(regex.isValid()) << regex.errorString().toStdString();
        // PCRE2 refuses a subject with broken UTF-16, so the row with U+D800 can match only after
        // this replacement.
        const QRegularExpressionMatch match = regex.match(RegexDialect::matchable(subject));
        if (c.start < 0) {
            EXPECT_FALSE(match.hasMatch());
            continue;
        }
        ASSERT_TRUE(match.hasMatch());
        EXPECT_EQ(match.capturedStart(), c.start);
        EXPECT_EQ(match.capturedLength(), c.length);
    }
}

TEST(RegexDialect, MatchableReplacesOnlyUnpairedSurrogates)
{
    const QString pair = u(u"\xD83D\xDE00");
    EXPECT_EQ(RegexDialect::matchable(pair), pair);
    EXPECT_EQ(RegexDialect::matchable(u(u"a\xD800")), u(u"a\xFFFD"));
    EXPECT_EQ(RegexDialect::matchable(u(u"\xDC00"
                                        "b")),
        u(u"\xFFFD"
          "b"));
    // The first U+D800 is followed by another high surrogate and so stands alone. The next two
    // units form a pair and stay, and the last low surrogate has no partner left.
    EXPECT_EQ(
        RegexDialect::matchable(u(u"\xD800\xD83D\xDE00\xDC00")), u(u"\xFFFD\xD83D\xDE00\xFFFD"));
}
