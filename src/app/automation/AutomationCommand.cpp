/*
 * Turns the command line into one of three results: start the program, a filled-in command, or a
 * usage error with its message. The first argument picks the branch, and each branch checks the
 * number of arguments before it reads them. Note ids and texts are passed on as typed, so a
 * well-formed command can still hold an id that is no UUID. Nothing is sent or printed here.
 */
#include "app/automation/AutomationCommand.h"

#include "app/automation/AutomationArguments.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace AutomationCommands {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("AutomationCommands", text);
}

UsageError usage(const char* line)
{
    // Only the frame around the line is translated; the command syntax stays as typed.
    return { tr("Usage: skylatch %1").arg(QLatin1StringView(line)) };
}

// Digits with an optional sign, however many: too large a number is out of
// range, not something else.
bool isWholeNumber(QStringView text)
{
    // One sign at most is dropped, so "-5" passes, while "-" leaves nothing and "--5" leaves a
    // dash, and both fail.
    if (text.startsWith(u'-') || text.startsWith(u'+')) text = text.sliced(1);
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

Parsed parse(const QStringList& arguments)
{
    // The list must not include the program's own name, as its first entry is read as the command.
    if (arguments.isEmpty()) return StartProgram {};
    const QString& verb = arguments.first();
    const QStringList rest = arguments.mid(1);
    AutomationCommand command;
    // Tested ahead of the leading-dash check near the end, which would otherwise start the program
    // for --help and -h. Further arguments are ignored.
    if (verb == u"--help" || verb == u"-h" || verb == u"help") {
        command.verb = AutomationCommand::Verb::Help;
        return command;
    }
    if (verb == u"add-note") {
        if (rest.size() != 1) return usage("add-note TEXT");
        command.verb = AutomationCommand::Verb::AddNote;
        // A lone dash sets the flag and leaves the text unset. In add-page the same dash is
        // ordinary text.
        command.textFromStdin = rest[0] == u"-";
        if (!command.textFromStdin) command.text = rest[0];
        return command;
    }
    if (verb == u"add-page") {
        if (rest.size() != 2) return usage("add-page ID TEXT");
        command.verb = AutomationCommand::Verb::AddPage;
        command.noteId = rest[0];
        command.text = rest[1];
        return command;
    }
    if (verb == u"tear-off") {
        if (rest.size() != 1) return usage("tear-off ID");
        command.verb = AutomationCommand::Verb::TearOff;
        command.noteId = rest[0];
        return command;
    }
    if (verb == u"peel-away") {
        if (rest.isEmpty() || rest.size() > 2) return usage("peel-away ID [MINUTES]");
        command.verb = AutomationCommand::Verb::PeelAway;
        command.noteId = rest[0];
        command.minutes = AutomationArguments::defaultMinutes;
        if (rest.size() == 2) {
            if (!isWholeNumber(rest[1]))
                return UsageError { tr("MINUTES must be a whole number.") };
            bool ok = false;
            // With 99999999999 the conversion works and that value goes to checkMinutes; with
            // thirty digits it fails and the largest qint64 stands in, whatever the sign. Either
            // lies outside 1 to 10080, so checkMinutes surely returns an error to take the message
            // from.
            const qlonglong minutes = rest[1].toLongLong(&ok);
            // Out of the interface's type, or even of 64 bits: the program's own message.
            if (!ok || minutes < std::numeric_limits<int>::min()
                || minutes > std::numeric_limits<int>::max())
                return UsageError { AutomationArguments::checkMinutes(
                    ok ? minutes : std::numeric_limits<qint64>::max())
                                        ->message };
            // The value fits an int by now but may still be out of range: 20000 is kept as it is.
            command.minutes = int(minutes);
        }
        return command;
    }
    if (verb == u"list") {
        if (!rest.isEmpty()) return usage("list");
        command.verb = AutomationCommand::Verb::List;
        return command;
    }
    // Options are Qt's (-platform, -display, …) and go to the program.
    if (verb.startsWith(u'-')) return StartProgram {};
    // An empty first argument ends here too. The echo is cut to 40 characters to keep the message
    // short.
    return UsageError { tr("Unknown command “%1”. Try skylatch --help.").arg(verb.left(40)) };
}

QString helpText()
{
    // The limits and the default for MINUTES are written out in this text, so they must be changed
    // together with the constants in AutomationArguments.
    return tr(
        "Usage: skylatch [COMMAND]\n"
        "\n"
        "Without a command, starts Skylatch. A command speaks to the Skylatch that is\n"
        "running, for desktop keyboard shortcuts and scripts:\n"
        "\n"
        "  add-note TEXT             add a note made from Markdown TEXT\n"
        "                            (TEXT \"-\" reads it from standard input)\n"
        "  add-page ID TEXT          add a page with Markdown TEXT after the note's last page\n"
        "  tear-off ID               tear the page shown off into a note of its own\n"
        "  peel-away ID [MINUTES]    let the note peel away in MINUTES (1 to 10080, default 30)\n"
        "  list                      print the id and title of every open note, one per line\n"
        "  --help                    show this help\n"
        "\n"
        "ID is a note id as printed by list. A command that fails prints why on\n"
        "standard error and exits with a non-zero status.\n");
}

} // namespace AutomationCommands
