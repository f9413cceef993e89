#pragma once

#include <string>

namespace pitfold {

struct ShellOutcome {
    /// -1 when the command did not end by itself.
    int ExitCode = -1;
    std::string Output;
};

/// Runs `command` in a shell, and gives its exit status and what it wrote on standard output. A command that should
/// give its standard error too ends with "2>&1".
ShellOutcome RunShell(const std::string& command);

} // namespace pitfold
