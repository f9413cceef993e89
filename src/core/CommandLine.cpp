#include "core/CommandLine.h"

#include <algorithm>
#include <cstdio>

#include "core/Environment.h"

namespace pitfold {

bool CommandLine::AnswerHelpOrVersion(std::string_view program, std::span<char* const> arguments,
                                      std::string_view usage) {
    const auto given = [&](std::string_view option) {
        return std::ranges::any_of(arguments, [&](const char* argument) { return argument == option; });
    };
    if (given("--help")) {
        while (usage.ends_with('\n'))
            usage.remove_suffix(1);
        std::printf("%.*s\n", int(usage.size()), usage.data());
    }
    else if (given("--version"))
        std::printf("%.*s %s\n", int(program.size()), program.data(), Environment::Version());
    else
        return false;
    std::fflush(stdout);
    return true;
}

} // namespace pitfold
