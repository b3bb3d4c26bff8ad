/*
 * Turns the process's arguments into one verb, sends it as a D-Bus call to the running program and
 * converts the reply into text and an exit status. run() parses first; only for a verb or a usage
 * error does it build a core application, and call() then does the bus work for every verb but
 * help. Status 0 means done, 1 that the verb could not be carried out, 2 wrong use. Messages go to
 * stderr and results to stdout, so a script can read the list on its own.
 */
#include "app/automation/AutomationCommandLine.h"

#include "app/SingleInstance.h"
#include "app/automation/AutomationArguments.h"
#include "app/automation/AutomationCommand.h"
#include "app/automation/DBusNoteEntity.h"
#include "app/automation/NotesService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <cstdio>

namespace AutomationCommandLine {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("AutomationCommandLine", text);
}

// Writes UTF-8 whatever the locale. The explicit length keeps a NUL inside the text from cutting
// it short.
void printTo(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

int fail(const QString& message)
{
    printTo(stderr, message + u'\n');
    return 1;
}

// At most one byte more than the interface takes, so a endless pipe ends.
std::optional<QString> readStandardInput()
{
    QByteArray bytes;
    char buffer[65536];
    // Input of exactly the limit does not end the loop; only the end of the stream or going over
    // the limit does. The last block can overshoot by thousands of bytes, which the truncation
    // below drops.
    while (bytes.size() <= AutomationArguments::maxTextBytes) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        if (n == 0) break;
        bytes.append(buffer, qsizetype(n));
    }
    // fread gives 0 both at the end and on an error. Without this test a half-read text would be
    // sent as a complete note.
    if (std::ferror(stdin)) return std::nullopt;
    if (bytes.size() > AutomationArguments::maxTextBytes)
        bytes.truncate(AutomationArguments::maxTextBytes + 1);
    // The line break that ends what echo and most programs print.
    if (bytes.endsWith('\n')) bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
    return QString::fromUtf8(bytes);
}

// One line per note: the title's own line breaks and tabs become spaces.
QString listLine(const DBusNoteEntity& entity)
{
    QString title = entity.title;
    for (QChar& c : title) {
        // Tabs and line breaks are control characters, but U+2028 and U+2029 have categories of
        // their own and need their own tests. A title "Buy<tab>milk" prints as "Buy milk", so the
        // first tab on a line is the one after the id.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return entity.id + u'\t' + title + u'\n';
}

// Looks for the running program before it reads standard input, so a missing one is reported
// without waiting for a pipe to end.
int call(const AutomationCommand& command)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return fail(tr("Skylatch is not running (there is no session bus)."));
    if (!bus.interface()->isServiceRegistered(SingleInstance::kBusName).value())
        return fail(tr("Skylatch is not running."));

    const auto method = [&](const char* name) {
        QDBusMessage message = QDBusMessage::createMethodCall(SingleInstance::kBusName,
            NotesService::objectPath, NotesService::interfaceName, QLatin1StringView(name));
        // Keeps the bus from launching the program if it quit after the check above; the call then
        // fails instead.
        message.setAutoStartService(false);
        return message;
    };
    QDBusMessage message;
    switch (command.verb) {
    case AutomationCommand::Verb::Help: return 0;
    case AutomationCommand::Verb::AddNote: {
        QString text = command.text;
        if (command.textFromStdin) {
            const std::optional<QString> input = readStandardInput();
            if (!input) return fail(tr("Cannot read standard input."));
            text = *input;
        }
        // The same check that NoteAutomation::addNote makes at the other end, done here before the
        // text crosses the bus.
        if (const auto error = AutomationArguments::checkText(text)) return fail(error->message);
        message = method("AddNote") << text;
        break;
    }
    case AutomationCommand::Verb::AddPage:
        message = method("AddPage") << command.noteId << command.text;
        break;
    case AutomationCommand::Verb::TearOff: message = method("TearOffPage") << command.noteId; break;
    case AutomationCommand::Verb::PeelAway:
        // `minutes` is an int here and in the SetPeelAwayTimer slot, so the argument's D-Bus type
        // matches; a wider type would not find the method.
        message = method("SetPeelAwayTimer") << command.noteId << command.minutes;
        break;
    case AutomationCommand::Verb::List: message = method("ListNotes"); break;
    }

    // Blocks until the reply or the default timeout, which also arrives as an error message.
    // AddNote is answered only once its note is open, so success means more than "received".
    const QDBusMessage reply = bus.call(message);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString name = reply.errorName();
        // The name can vanish between the check above and the call; both errors then read like the
        // earlier "not running" case.
        if (name == u"org.freedesktop.DBus.Error.ServiceUnknown"
            || name == u"org.freedesktop.DBus.Error.NameHasNoOwner")
            return fail(tr("Skylatch is not running."));
        return fail(reply.errorMessage());
    }
    if (command.verb == AutomationCommand::Verb::List) {
        // The conversion compares the reply's signature with the registered list type, so a reply
        // of another shape ends as an error and not as an empty list.
        const QDBusReply<DBusNoteEntityList> notes(reply);
        if (!notes.isValid()) return fail(notes.error().message());
        for (const DBusNoteEntity& entity : notes.value())
            printTo(stdout, listLine(entity));
    }
    return 0;
}

} // namespace

std::optional<int> run(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const AutomationCommands::Parsed parsed = AutomationCommands::parse(arguments);
    // Must return before the core application below is built: main() goes on to make a
    // QApplication, and a process can have only one application object at a time.
    if (std::holds_alternative<AutomationCommands::StartProgram>(parsed)) return std::nullopt;

    // No display and no settings: a bare core application for the bus.
    QCoreApplication app(argc, argv);
    if (const auto* error = std::get_if<AutomationCommands::UsageError>(&parsed)) {
        printTo(stderr, error->message + u'\n');
        return 2;
    }
    const auto& command = std::get<AutomationCommand>(parsed);
    if (command.verb == AutomationCommand::Verb::Help) {
        printTo(stdout, AutomationCommands::helpText());
        return 0;
    }
    // Needed before call(), which reads the ListNotes reply into these types.
    DBusNoteEntities::registerTypes();
    return call(command);
}

} // namespace AutomationCommandLine
