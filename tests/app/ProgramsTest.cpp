#include <cstdio>

#include <gmock/gmock.h>

#include "core/Environment.h"
#include "core/io/Files.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

struct Outcome {
    int ExitCode = -1;
    std::string Output;
};

std::filesystem::path Program(std::string_view name) {
    return Environment::ShareFolder() / "../../bin" / name;
}

/// Runs the program under `env` with those words before it, and gives what it wrote on standard output, and on
/// standard error too if asked.
Outcome RunProgram(std::string_view program, const std::string& arguments, const std::string& environment = "",
                   bool alsoErrors = false) {
    const std::string command = fmt::format("env {} timeout 60 '{}' {} {}", environment, Program(program).string(),
                                            arguments, alsoErrors ? "2>&1" : "2>/dev/null");
    std::FILE* pipe = popen(command.c_str(), "r");
    Outcome outcome;
    for (int byte; pipe && (byte = std::fgetc(pipe)) != EOF;)
        outcome.Output += char(byte);
    const int status = pipe ? pclose(pipe) : -1;
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

constexpr const char* Programs[] = {"pitfold", "pitfold-server", "pitfold-drive", "pitfold-bench", "pitfold-content",
                                    "pitfold-view"};

TEST(ProgramsTest, EveryProgramAnswersHelpAndVersionOnStandardOutput) {
    for (const char* name : Programs) {
        SCOPED_TRACE(name);
        const Outcome help = RunProgram(name, "--help");
        EXPECT_EQ(help.ExitCode, 0);
        EXPECT_THAT(help.Output, testing::HasSubstr(name));
        const Outcome version = RunProgram(name, "--version");
        EXPECT_EQ(version.ExitCode, 0);
        EXPECT_EQ(version.Output, fmt::format("{} {}\n", name, Environment::Version()));
    }
}

TEST(ProgramsTest, GameWithoutADisplayEndsAtOnceAndSaysSoInItsLog) {
    const TempFolder data;
    const Outcome outcome = RunProgram("pitfold", fmt::format("--data-dir '{}'", data.Path().string()),
                                       "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4321", true);
    EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
    EXPECT_THAT(outcome.Output, testing::HasSubstr("no display"));
    EXPECT_THAT(Files::Read(data.Path() / "pitfold.log"), testing::HasSubstr("error: There is no display"));
}

TEST(ProgramsTest, GameShowsUnderItsOwnNameAfterRestartingForLargePages) {
    const TempFolder data;
    DrivenGame game(data.Path());
    game.Do("wait 0.1");
    EXPECT_EQ(Files::Read(fmt::format("/proc/{}/comm", game.Process())), "pitfold-drive\n");
}

} // namespace
} // namespace pitfold
