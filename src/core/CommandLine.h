#pragma once

#include <span>
#include <string_view>

namespace pitfold::CommandLine {

/// Answers `--help` with `usage` and `--version` with the program's name and version, on standard output, wherever
/// they stand among `arguments`. True when it has answered, and the program should end there, successfully.
bool AnswerHelpOrVersion(std::string_view program, std::span<char* const> arguments, std::string_view usage);

} // namespace pitfold::CommandLine
