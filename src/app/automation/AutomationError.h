#pragma once

#include <QString>

// Why an automation call did nothing. The message is what the caller shows.
struct AutomationError {
    enum class Kind {
        InvalidArgs, // an argument is malformed or out of range
        NotReady, // the launch has not finished, or the program is quitting
        NotFound, // no open note has that id
        CannotTearOff, // the note refused to tear its page off
    };

    Kind kind;
    QString message;

    static AutomationError invalidArgs(const QString& message);
    static AutomationError notReady();
    // A text still waiting for its turn when the program quit.
    static AutomationError droppedAtQuit();
    static AutomationError notFound();
    static AutomationError cannotTearOff();

    friend bool operator==(const AutomationError&, const AutomationError&) = default;
};
