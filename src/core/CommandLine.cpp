/*
 * Answers the help and version options, reports usage mistakes and walks through a program's
 * words. `Reader::Next` moves on by one word and sets aside a value joined to it by "="; `Value`
 * then hands that value out, or `TakesNoValue` refuses it, so both speak of the latest `Next`.
 */
#include "core/CommandLine.h"

#include <algorithm>
#include <cstdio>

#include "core/Environment.h"

namespace pitfold {

bool CommandLine::AnswerHelpOrVersion(std::string_view program, std::span<char* const> arguments,
                                      std::string_view usage) {
    const auto given = [&](std::string_view longName, std::string_view shortName) {
        return std::ranges::any_of(arguments,
                                   [&](const char* argument) { return argument == longName || argument == shortName; });
    };
    if (given("--help", "-h")) {
        while (usage.ends_with('\n'))
            usage.remove_suffix(1);
        std::printf("%.*s\n", int(usage.size()), usage.data());
    }
    else if (given("--version", "-v"))
        std::printf("%.*s %s\n", int(program.size()), program.data(), Environment::Version());
    else
        return false;
    std::fflush(stdout);
    return true;
}

int CommandLine::ReportUsageError(std::string_view program, std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\n", int(program.size()), program.data(), int(message.size()), message.data());
    return UsageExitCode;
}

// Callers ask `AtEnd` first, since `at` throws past the last word. The next call overwrites the
// string returned here.
const std::string& CommandLine::Reader::Next() {
    std::string word = _words.at(_next++);
    const size_t equals = word.find('=');
    // Only an option's word is split: a launch link or a command's argument may hold "=" of its own.
    if (word.starts_with("--") && equals != word.npos) {
        // Split at the first "=" only: "--name=a=b" gives "--name" and "a=b", and "--name=" gives
        // an empty value that still counts as attached.
        _attached = word.substr(equals + 1);
        word.resize(equals);
    } else {
        _attached.reset();
    }
    _option = std::move(word);
    return _option;
}

std::string CommandLine::Reader::Value() {
    // Taking the attached value clears it, so a second call reads the following word.
    if (_attached) return *std::exchange(_attached, std::nullopt);
    if (AtEnd()) throw UsageError(_option + " needs a value.");
    return _words[_next++];
}

void CommandLine::Reader::TakesNoValue() const {
    if (_attached) throw UsageError(_option + " takes no value.");
}

} // namespace pitfold
