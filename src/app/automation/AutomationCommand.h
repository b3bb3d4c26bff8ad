#pragma once

#include <QString>
#include <QStringList>

#include <variant>

// A command-line verb that speaks to the running program over the
// automation interface, as the desktop's keyboard shortcuts and scripts use
// it.
struct AutomationCommand {
    enum class Verb { Help, AddNote, AddPage, TearOff, PeelAway, List };

    Verb verb = Verb::Help;
    QString noteId;
    QString text;
    bool textFromStdin = false; // add-note -
    int minutes = 0;

    friend bool operator==(const AutomationCommand&, const AutomationCommand&) = default;
};

namespace AutomationCommands {

// The arguments start no command: the program itself starts (Qt's own
// options such as -platform reach it).
struct StartProgram {
    friend bool operator==(StartProgram, StartProgram) = default;
};
// Wrong use of a verb; the message says what is expected.
struct UsageError {
    QString message;
    friend bool operator==(const UsageError&, const UsageError&) = default;
};

using Parsed = std::variant<StartProgram, AutomationCommand, UsageError>;

// `arguments` without the program's own name.
Parsed parse(const QStringList& arguments);
QString helpText();

} // namespace AutomationCommands
