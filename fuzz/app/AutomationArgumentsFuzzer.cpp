#include "app/automation/AutomationArguments.h"
#include "app/automation/AutomationCommand.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstring>

// What a caller on the bus or the command line can hand the automation
// interface: the input, split at NUL bytes, becomes the arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    QStringList arguments;
    const char* begin = reinterpret_cast<const char*>(data);
    const char* end = begin + size;
    for (;;) {
        const char* nul = static_cast<const char*>(std::memchr(begin, 0, std::size_t(end - begin)));
        const char* stop = nul ? nul : end;
        arguments.append(QString::fromUtf8(begin, qsizetype(stop - begin)));
        if (!nul) break;
        begin = nul + 1;
    }

    for (const QString& argument : arguments) {
        const auto id = AutomationArguments::noteId(argument);
        // Only the 36-character form is ever accepted.
        if (std::holds_alternative<QUuid>(id) && argument.size() != 36) __builtin_trap();
        const auto textError = AutomationArguments::checkText(argument);
        if (!textError && argument.toUtf8().size() > AutomationArguments::maxTextBytes)
            __builtin_trap();
        bool ok = false;
        const qlonglong minutes = argument.toLongLong(&ok);
        if (ok && !AutomationArguments::checkMinutes(minutes) && (minutes < 1 || minutes > 10080))
            __builtin_trap();
    }
    (void)AutomationArguments::noteIds(arguments);
    (void)AutomationCommands::parse(arguments);
    return 0;
}
