/*
 * Builds the error values that automation calls return, pairing each kind with the sentence the
 * user reads. The sentences are translated when the error is made, not when it is shown;
 * invalidArgs() takes its message ready from the caller.
 */
#include "app/automation/AutomationError.h"

#include <QCoreApplication>

AutomationError AutomationError::invalidArgs(const QString& message)
{
    return { Kind::InvalidArgs, message };
}

AutomationError AutomationError::notReady()
{
    return { Kind::NotReady,
        QCoreApplication::translate(
            "AutomationError", "Skylatch is still starting. Try again in a moment.") };
}

// Shares its kind with notReady(), so both reach a bus caller under the same error name and only
// the message tells them apart.
AutomationError AutomationError::droppedAtQuit()
{
    return { Kind::NotReady,
        QCoreApplication::translate(
            "AutomationError", "Skylatch quit before the note was made. Try again.") };
}

AutomationError AutomationError::notFound()
{
    return { Kind::NotFound,
        QCoreApplication::translate("AutomationError", "That note is no longer on your screen.") };
}

AutomationError AutomationError::cannotTearOff()
{
    return { Kind::CannotTearOff,
        QCoreApplication::translate("AutomationError",
            "That page can't be torn off. It may be empty, collapsed or locked.") };
}
