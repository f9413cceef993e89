#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pitfold::CommandLine {

/// What a program ends with when the words it was started with make no sense, as is the custom.
inline constexpr int UsageExitCode = 2;

/// A mistake in those words, in one sentence for the user.
class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Answers `--help` or `-h` with `usage`, and `--version` or `-v` with the program's name and version, on standard
/// output, wherever they stand among `arguments`. True when it has answered, and the program should end there,
/// successfully.
bool AnswerHelpOrVersion(std::string_view program, std::span<char* const> arguments, std::string_view usage);

/// Says a usage mistake on standard error, where a terminal or a script sees it, and gives `UsageExitCode`.
int ReportUsageError(std::string_view program, std::string_view message);

/// Hands out a program's words one at a time, where "--name=value" stands for "--name value".
class Reader {
public:
    explicit Reader(std::vector<std::string> words) : _words(std::move(words)) {}

    bool AtEnd() const { return _next == _words.size(); }
    /// The next word; of "--name=value", only "--name".
    const std::string& Next();
    /// The value of the option that `Next` gave last: what followed its "=", or else the word after it. Throws
    /// `UsageError` when there is none.
    std::string Value();
    /// Throws `UsageError` if the option that `Next` gave last came with "=value", which a switch does not take.
    void TakesNoValue() const;

private:
    std::vector<std::string> _words;
    size_t _next = 0;
    std::string _option;
    std::optional<std::string> _attached;
};

} // namespace pitfold::CommandLine
