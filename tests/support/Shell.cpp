/*
 * Runs a command through popen and reads its output to the end before pclose gives the wait
 * status.
 */
#include "support/Shell.h"

#include <cstdio>
#include <sys/wait.h>

namespace pitfold {

ShellOutcome RunShell(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    ShellOutcome outcome;
    for (int byte; pipe && (byte = std::fgetc(pipe)) != EOF;)
        outcome.Output += char(byte);
    const int status = pipe ? pclose(pipe) : -1;
    // A pipe that did not open has status -1, which WIFEXITED refuses as well.
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace pitfold
