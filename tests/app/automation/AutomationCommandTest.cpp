/*
 * Checks how the command line is turned into an action, by parsing lists of arguments and
 * comparing each result with the one expected. A parse ends in one of three ways: start the
 * program as usual, run an AutomationCommand, or show a UsageError with its text. The comparison
 * covers the kind of result and its fields together, so a right verb with a wrong default fails
 * too.
 */
#include "app/automation/AutomationCommand.h"

#include <gtest/gtest.h>

namespace {

using namespace AutomationCommands;
using Verb = AutomationCommand::Verb;

// Builds an expected command from only the fields a row cares about. The parameters run in order
// of how often rows need them, so minutes comes before fromStdin here but after it in the struct.
AutomationCommand command(
    Verb verb, QString id = {}, QString text = {}, int minutes = 0, bool fromStdin = false)
{
    return { verb, std::move(id), std::move(text), fromStdin, minutes };
}

TEST(AutomationCommandTest, VerbsAndTheirArguments)
{
    const QString id = u"0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01"_qs;
    // Unset fields count as well: a lone "-" must give fromStdin with empty text, while an empty
    // TEXT gives empty text without it. Leaving out MINUTES means 30. A number that doesn't fit,
    // such as 99999999999, gets the range message, whereas "ten" or "1.5" is reported as not a
    // whole number.
    const struct {
        QStringList arguments;
        Parsed expected;
    } cases[] = {
        { {}, StartProgram {} },
        { { u"-platform"_qs, u"offscreen"_qs }, StartProgram {} },
        { { u"--help"_qs }, command(Verb::Help) },
        { { u"-h"_qs }, command(Verb::Help) },
        { { u"add-note"_qs, u"# Hi"_qs }, command(Verb::AddNote, {}, u"# Hi"_qs) },
        { { u"add-note"_qs, u"-"_qs }, command(Verb::AddNote, {}, {}, 0, true) },
        { { u"add-note"_qs, u""_qs }, command(Verb::AddNote) },
        { { u"add-page"_qs, id, u"text"_qs }, command(Verb::AddPage, id, u"text"_qs) },
        { { u"tear-off"_qs, id }, command(Verb::TearOff, id) },
        { { u"peel-away"_qs, id }, command(Verb::PeelAway, id, {}, 30) },
        { { u"peel-away"_qs, id, u"90"_qs }, command(Verb::PeelAway, id, {}, 90) },
        // The range is the program's to check, so its message is the one shown.
        { { u"peel-away"_qs, id, u"0"_qs }, command(Verb::PeelAway, id, {}, 0) },
        { { u"list"_qs }, command(Verb::List) },
        { { u"add-note"_qs }, UsageError { u"Usage: skylatch add-note TEXT"_qs } },
        { { u"add-note"_qs, u"a"_qs, u"b"_qs },
            UsageError { u"Usage: skylatch add-note TEXT"_qs } },
        { { u"add-page"_qs, id }, UsageError { u"Usage: skylatch add-page ID TEXT"_qs } },
        { { u"tear-off"_qs }, UsageError { u"Usage: skylatch tear-off ID"_qs } },
        { { u"peel-away"_qs }, UsageError { u"Usage: skylatch peel-away ID [MINUTES]"_qs } },
        { { u"peel-away"_qs, id, u"1"_qs, u"2"_qs },
            UsageError { u"Usage: skylatch peel-away ID [MINUTES]"_qs } },
        { { u"peel-away"_qs, id, u"ten"_qs },
            UsageError { u"MINUTES must be a whole number."_qs } },
        { { u"peel-away"_qs, id, u"1.5"_qs },
            UsageError { u"MINUTES must be a whole number."_qs } },
        { { u"peel-away"_qs, id, u"--5"_qs },
            UsageError { u"MINUTES must be a whole number."_qs } },
        { { u"peel-away"_qs, id, u"99999999999"_qs },
            UsageError { u"Minutes must be between 1 and 10080 (one week)."_qs } },
        // Past 64 bits too: still a number, only out of range.
        { { u"peel-away"_qs, id, u"99999999999999999999"_qs },
            UsageError { u"Minutes must be between 1 and 10080 (one week)."_qs } },
        { { u"peel-away"_qs, id, u"-99999999999999999999"_qs },
            UsageError { u"Minutes must be between 1 and 10080 (one week)."_qs } },
        { { u"list"_qs, u"all"_qs }, UsageError { u"Usage: skylatch list"_qs } },
        { { u"lsit"_qs }, UsageError { u"Unknown command “lsit”. Try skylatch --help."_qs } },
    };
    // The arguments are joined into the failure output, as the rows have no names of their own.
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.arguments), c.expected) << c.arguments.join(u' ').toStdString();
}

// The verbs are repeated here by hand, so a new verb has to be added to this list before its
// absence from the help text can fail the test.
TEST(AutomationCommandTest, HelpNamesEveryVerb)
{
    for (const char* verb : { "add-note", "add-page", "tear-off", "peel-away", "list", "--help" })
        EXPECT_TRUE(helpText().contains(QLatin1StringView(verb))) << verb;
}

} // namespace
