#include <gmock/gmock.h>

#include "core/Environment.h"
#include "core/data/Json.h"
#include "core/io/Files.h"
#include "support/DrivenGame.h"
#include "support/Shell.h"

namespace pitfold {
namespace {

using Outcome = ShellOutcome;

std::filesystem::path Program(std::string_view name) {
    return Environment::ProgramFolder() / name;
}

/// Runs the program under `env` with those words before it, and gives what it wrote on standard output, and on
/// standard error too if asked.
Outcome RunProgram(std::string_view program, const std::string& arguments, const std::string& environment = "",
                   bool alsoErrors = false) {
    const std::string command = fmt::format("env {} timeout 60 '{}' {} {}", environment, Program(program).string(),
                                            arguments, alsoErrors ? "2>&1" : "2>/dev/null");
    return RunShell(command);
}

constexpr const char* Programs[] = {"pitfold",       "pitfold-server",  "pitfold-drive",
                                    "pitfold-bench", "pitfold-content", "pitfold-view"};

TEST(ProgramsTest, EveryProgramAnswersHelpAndVersionOnStandardOutput) {
    for (const char* name : Programs) {
        for (const auto& [help, version] : {std::pair("--help", "--version"), std::pair("-h", "-v")}) {
            SCOPED_TRACE(fmt::format("{} {} {}", name, help, version));
            const Outcome usage = RunProgram(name, help);
            EXPECT_EQ(usage.ExitCode, 0);
            EXPECT_THAT(usage.Output, testing::HasSubstr(name));
            const Outcome named = RunProgram(name, version);
            EXPECT_EQ(named.ExitCode, 0);
            EXPECT_EQ(named.Output, fmt::format("{} {}\n", name, Environment::Version()));
        }
    }
}

TEST(ProgramsTest, AMistakenOptionIsSaidOnStandardErrorAndEndsWithTheUsageCode) {
    const TempFolder data;
    const std::string folder = data.Path().string();
    struct Case {
        const char* program;
        std::string arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"pitfold", fmt::format("--data-dir '{}' --sise=720x1280", folder), 2, "There is no option --sise"},
        {"pitfold", fmt::format("--data-dir='{}' --offline=yes", folder), 2, "--offline takes no value."},
        {"pitfold-server", fmt::format("--data-dir '{}' --listen", folder), 2, "--listen needs a value."},
        {"pitfold-server", fmt::format("--data-dir '{}' --port=80", folder), 2, "--port is not an option."},
        {"pitfold-server", fmt::format("--data-dir '{}' --clock tomorrow", folder), 2, "--clock takes a time"},
        {"pitfold-server", fmt::format("--data-dir='{}' teams", folder), 0, ""},
    };
    // With a display at hand, a mistake must still not open a box that waits for a click.
    const char* display = "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4321";
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} {}", test.program, test.arguments));
        const Outcome said = RunProgram(test.program, test.arguments, display, true);
        EXPECT_EQ(said.ExitCode, test.exitCode) << said.Output;
        EXPECT_THAT(said.Output, testing::HasSubstr(test.message));
        if (test.exitCode != 0) EXPECT_EQ(RunProgram(test.program, test.arguments, display).Output, "");
    }
    // The game ended before it began: nothing of it was written.
    EXPECT_FALSE(Files::Exists(data.Path() / "pitfold.log"));
}

TEST(ProgramsTest, GameWithoutADisplayEndsAtOnceAndSaysSoInItsLog) {
    const TempFolder data;
    const Outcome outcome = RunProgram("pitfold", fmt::format("--data-dir '{}'", data.Path().string()),
                                       "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4321", true);
    EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
    EXPECT_THAT(outcome.Output, testing::HasSubstr("no display"));
    EXPECT_THAT(Files::Read(data.Path() / "pitfold.log"), testing::HasSubstr("error: There is no display"));
}

TEST(ProgramsTest, GameWhoseIdentityCannotBeReadRefusesToStartAndSaysWhy) {
    const TempFolder data;
    // Folders in their places cannot be read, whoever runs the test.
    for (const char* file : {"platform-preferences.json", "platform-preferences.spare"})
        Files::CreateFolder(data.Path() / file);
    const Outcome outcome = RunProgram("pitfold", fmt::format("--data-dir '{}'", data.Path().string()),
                                       "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4321", true);
    EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
    EXPECT_THAT(outcome.Output, testing::HasSubstr("platform-preferences.json"));
    EXPECT_THAT(outcome.Output, testing::HasSubstr("says who plays here"));
    EXPECT_THAT(outcome.Output, testing::Not(testing::HasSubstr("no display"))) << "it stops before the window";
    EXPECT_FALSE(Files::Exists(data.Path() / "Tarvo")) << "and plays nobody's game";
}

TEST(ProgramsTest, GameShowsUnderItsOwnNameAfterRestartingForLargePages) {
    const TempFolder data;
    DrivenGame game(data.Path());
    game.Do("wait 0.1");
    EXPECT_EQ(Files::Read(fmt::format("/proc/{}/comm", game.Process())), "pitfold-drive\n");
}

/// A short run of a scenario that draws gives every part of its memory: the parts that it holds at its end, what the
/// atlas and the shaders hold, and the most that the templates and the pictures waiting for the GPU took at once.
TEST(ProgramsTest, TheBenchmarkBreaksTheMemoryOfADrawnScenarioIntoItsParts) {
    const Outcome run =
        RunShell(fmt::format("timeout 300 '{}' --quick --json field 2>/dev/null", Program("pitfold-bench").string()));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const Json figures = Json::Parse(run.Output);
    const char* parts[] = {"rssMbTextures", "rssMbBuffers", "rssMbSurfaces", "rssMbPhysics",  "rssMbTemplates",
                           "rssMbBitmaps",  "rssMbShaders", "rssMbScene",    "rssMbHeapFree", "rssMbRenderer"};
    for (const char* part : parts) {
        SCOPED_TRACE(part);
        ASSERT_TRUE(figures[part].IsNumber()) << run.Output;
        EXPECT_GE(figures[part].AsDouble(), 0);
    }
    // The field draws its items with a few shaders and its texts from the atlas, and the game's screens are made of
    // expanded templates. (What the heap holds comes from the allocator, which a sanitizer replaces: only the game's
    // own tallies are checked here.)
    EXPECT_GE(figures["rssMbShaderPrograms"].IntOr(0), 2);
    EXPECT_GE(figures["rssMbAtlasPages"].IntOr(0), 1);
    EXPECT_GE(figures["rssMbTextures"].AsDouble(), figures["rssMbAtlas"].AsDouble());
    EXPECT_GT(figures["rssMbTemplatesMost"].AsDouble(), 1);
    EXPECT_TRUE(figures["rssMbBitmapsMost"].IsNumber());
    EXPECT_TRUE(figures["rssMbLargePages"].IsNumber());
}

} // namespace
} // namespace pitfold
