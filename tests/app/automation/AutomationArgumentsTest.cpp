/*
 * Runs the checks on automation arguments against tables of inputs, each row paired with the
 * verdict expected for it. The checks answer in two shapes: noteId and noteIds return a variant
 * holding either the parsed value or an AutomationError, while checkMinutes and checkText return
 * an optional error that is empty when the input is acceptable. The tests work on plain values,
 * without a note, a window or a bus, so they share no state and can run in any order.
 */
#include "app/automation/AutomationArguments.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using AutomationArguments::checkMinutes;
using AutomationArguments::checkText;
using AutomationArguments::noteId;

TEST(AutomationArgumentsTest, NoteIdsAreUuidsInTheNotesFileFormAndEachFaultIsNamed)
{
    const QString notUuid
        = u"The note id must be a UUID such as 0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01."_qs;
    const QString braces
        = u"Write the note id without braces, such as 0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01."_qs;
    const QString ok; // a valid id: no message
    const struct {
        QString text;
        QString message;
    } cases[] = {
        { u"0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01"_qs, ok },
        { u"0f6b7d4a-5c1e-4c39-9e0b-3b8f5a1c2d01"_qs, ok },
        // Well formed: whether a note has it is the lookup's to say.
        { u"00000000-0000-0000-0000-000000000000"_qs, ok },
        { u"{0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01}"_qs, braces },
        { u"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"_qs, braces },
        { u"{0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D0}"_qs, notUuid },
        { u"{0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01"_qs, notUuid },
        { u"(0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01)"_qs, notUuid },
        { u"0F6B7D4A5C1E4C399E0B3B8F5A1C2D01"_qs, notUuid },
        { u"0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D0"_qs, notUuid },
        { u"0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D011"_qs, notUuid },
        { u" 0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D0"_qs, notUuid },
        { u"0G6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01"_qs, notUuid },
        { u"0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01\n"_qs, notUuid }, { QString(), notUuid },
        { u"not an id"_qs, notUuid }, { QString(1 << 20, u'a'), notUuid },
        { u"0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D0١"_qs, notUuid }, // Arabic-Indic digit
    };
    // An empty expected message marks a row that must parse. The other rows must fail with exactly
    // the message given, which keeps the hint about braces apart from the general one: an id that
    // is complete inside its braces gets the hint, but one that is also a digit short does not.
    for (const auto& c : cases) {
        const auto result = noteId(c.text);
        if (c.message.isEmpty()) {
            // This has to stop the test on failure, because std::get on the wrong alternative
            // throws.
            ASSERT_TRUE(std::holds_alternative<QUuid>(result)) << c.text.toStdString();
            EXPECT_EQ(std::get<QUuid>(result), QUuid::fromString(c.text));
        } else {
            // The failure output is cut to 60 characters, since one row is 1 << 20 = 1048576
            // characters long.
            ASSERT_TRUE(std::holds_alternative<AutomationError>(result))
                << c.text.left(60).toStdString();
            EXPECT_EQ(std::get<AutomationError>(result).kind, AutomationError::Kind::InvalidArgs);
            EXPECT_EQ(std::get<AutomationError>(result).message, c.message)
                << c.text.left(60).toStdString();
        }
    }
}

TEST(AutomationArgumentsTest, OneBadIdInAListRejectsTheList)
{
    const QString good = u"0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01"_qs;
    // An empty list is valid and gives an empty list of ids, not an error.
    EXPECT_TRUE(std::holds_alternative<QList<QUuid>>(AutomationArguments::noteIds({})));
    // Duplicates pass through here: two equal ids in, two out. Dropping repeats is left to the
    // lookup of notes.
    const auto two = AutomationArguments::noteIds({ good, good });
    ASSERT_TRUE(std::holds_alternative<QList<QUuid>>(two));
    EXPECT_EQ(std::get<QList<QUuid>>(two).size(), 2);
    EXPECT_TRUE(
        std::holds_alternative<AutomationError>(AutomationArguments::noteIds({ good, u"x"_qs })));
}

TEST(AutomationArgumentsTest, MinutesRunFromOneToOneWeek)
{
    const struct {
        // Held in 64 bits so that the table can go past the range of int at both ends.
        qint64 minutes;
        bool valid;
    } cases[] = {
        { 1, true },
        { 30, true },
        { 10080, true },
        { 0, false },
        { -1, false },
        { 10081, false },
        { std::numeric_limits<int>::min(), false },
        { std::numeric_limits<int>::max(), false },
        { std::numeric_limits<qint64>::min(), false },
        { std::numeric_limits<qint64>::max(), false },
    };
    for (const auto& c : cases) {
        const auto error = checkMinutes(c.minutes);
        // No error means valid, hence the negation.
        EXPECT_EQ(!error, c.valid) << c.minutes;
        if (error) {
            EXPECT_EQ(error->kind, AutomationError::Kind::InvalidArgs);
            EXPECT_EQ(error->message, u"Minutes must be between 1 and 10080 (one week)."_qs);
        }
    }
}

TEST(AutomationArgumentsTest, TextIsAtMostOneMebibyteOfUtf8)
{
    const qsizetype limit = AutomationArguments::maxTextBytes;
    // The limit counts UTF-8 bytes, not QString units. With a limit of 1048576, 349525 euro signs
    // take 1048575 bytes and pass, and one more makes 1048578 and fails. An emoji is two units, so
    // those rows are filled with a lone first surrogate as a placeholder, and each is then
    // replaced by the whole pair.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        { QString(), true },
        { QString(limit, u'a'), true },
        { QString(limit + 1, u'a'), false },
        { QString(limit / 2, u'é'), true }, // two bytes each: exactly the limit
        { QString(limit / 2 + 1, u'é'), false },
        { QString(limit / 3, u'€'), true }, // three bytes each
        { QString(limit / 3 + 1, u'€'), false },
        { QString(limit / 4, u'\xd83d').replace(u'\xd83d', u"😀"_qs), true }, // four per pair
        { QString(limit / 4 + 1, u'\xd83d').replace(u'\xd83d', u"😀"_qs), false },
    };
    for (const auto& c : cases) {
        const auto error = checkText(c.text);
        EXPECT_EQ(!error, c.valid)
            << c.text.size() << " units, " << c.text.toUtf8().size() << " bytes";
        if (error) {
            EXPECT_EQ(error->message, u"The text is longer than 1 MB."_qs);
        }
    }
}

} // namespace
