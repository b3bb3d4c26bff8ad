#pragma once

#include <optional>

// The program's command-line verbs. They reach the running program over the
// session bus and never start one, open a window or touch the data folder.
namespace AutomationCommandLine {

// The exit status of the verb that `argv` names; nullopt when it names none
// and the program itself should start. Call before any application object
// exists.
std::optional<int> run(int argc, char** argv);

} // namespace AutomationCommandLine
