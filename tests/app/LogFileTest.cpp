#include <gmock/gmock.h>

#include "app/host/LogFile.h"
#include "core/Environment.h"
#include "core/io/Files.h"
#include "support/DrivenGame.h"
#include "support/Shell.h"

namespace pitfold {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* StartedLine = "info: The game has started.";

/// Each process opens one log, once: these tests open it in their own.
TEST(LogFileTest, KeepsFiveSessionsAndGoesOnInANewFileWhenOneIsFull) {
    const TempFolder data;
    const auto path = [&](int age) { return LogFile::PathOf(data.Path(), age); };
    Files::Write(path(0), fmt::format("last session\n2027-01-04T09:00:00Z {}\n", StartedLine));
    // The one log that an older version kept besides the current one.
    Files::Write(data.Path() / "pitfold.old.log", "session 1\n");
    for (int age = 2; age <= LogFile::KeptLogs; ++age)
        Files::Write(path(age), fmt::format("session {}\n", age));

    LogFile::Open(data.Path());
    Log::Warning("This session's first line.");
    EXPECT_THAT(Files::Read(path(0)), HasSubstr("warning: This session's first line.\n"));
    EXPECT_THAT(Files::Read(path(1)), HasSubstr("last session\n"));
    EXPECT_EQ(Files::Read(path(2)), "session 1\n");
    EXPECT_EQ(Files::Read(path(5)), "session 4\n");
    EXPECT_FALSE(Files::Exists(path(6)));
    EXPECT_FALSE(Files::Exists(data.Path() / "pitfold.old.log"));

    LogFile::MarkStarted();
    const std::string line(1000, 'x');
    for (uintmax_t bytes = 0; bytes <= LogFile::LargestLogBytes; bytes += line.size())
        Log::Info("{}", line);
    EXPECT_LE(std::filesystem::file_size(path(1)), LogFile::LargestLogBytes + 2 * line.size());
    EXPECT_THAT(Files::Read(path(1)), HasSubstr("warning: This session's first line.\n"));
    EXPECT_THAT(Files::Read(path(2)), HasSubstr("last session\n"));
    EXPECT_EQ(Files::Read(path(5)), "session 3\n");
    // The part that goes on is of a session that went well, which the next start keeps.
    EXPECT_THAT(Files::Read(path(0)), HasSubstr(StartedLine));
    EXPECT_LT(std::filesystem::file_size(path(0)), LogFile::LargestLogBytes / 4);
}

TEST(LogFileTest, WritesThroughNoLinkInPlaceOfTheLog) {
    // A link in the data folder may point anywhere: the log neither adds to what it points at nor makes a file there.
    const TempFolder data;
    const TempFolder elsewhere;
    const std::filesystem::path outside = elsewhere.Path() / "notes.txt";
    Files::Write(outside, "a file of the player's own\n");
    std::filesystem::create_symlink(outside, LogFile::PathOf(data.Path(), 0));

    LogFile::Open(data.Path());
    Log::Warning("This session's first line.");
    EXPECT_EQ(Files::Read(outside), "a file of the player's own\n");
    EXPECT_THAT(Files::List(elsewhere.Path()), testing::ElementsAre(outside));
    EXPECT_FALSE(std::filesystem::is_symlink(LogFile::PathOf(data.Path(), 0)));
    EXPECT_THAT(Files::Read(LogFile::PathOf(data.Path(), 0)), HasSubstr("warning: This session's first line.\n"));
}

std::string FailToStart(const std::filesystem::path& data) {
    constexpr const char* NoDisplay = "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4321";
    const std::filesystem::path game = Environment::ProgramFolder() / "pitfold";
    return RunShell(fmt::format("env {} timeout 60 '{}' --data-dir '{}' 2>&1", NoDisplay, game.string(), data.string()))
        .Output;
}

TEST(LogFileTest, StartsThatFailEarlyDoNotPushOutTheLogOfASessionThatWentWell) {
    const TempFolder data;
    const auto log = [&](int age) { return Files::Read(LogFile::PathOf(data.Path(), age)); };
    {
        DrivenGame game(data.Path());
        game.Do("until playing 120");
        game.Quit();
    }
    const std::string good = log(0);
    ASSERT_THAT(good, HasSubstr(StartedLine));

    for (int start = 0; start < LogFile::KeptLogs + 2; ++start)
        EXPECT_THAT(FailToStart(data.Path()), HasSubstr("no display"));
    EXPECT_EQ(log(1), good);
    EXPECT_THAT(log(0), HasSubstr("error: There is no display"));
    EXPECT_THAT(log(0), Not(HasSubstr(StartedLine)));
    EXPECT_FALSE(Files::Exists(LogFile::PathOf(data.Path(), 2)));

    // The next session that goes well follows the failed starts in their file, and is kept in its turn.
    {
        DrivenGame game(data.Path());
        game.Do("until playing 120");
        game.Quit();
    }
    EXPECT_THAT(log(0), HasSubstr(StartedLine));
    EXPECT_THAT(log(0), HasSubstr("error: There is no display"));
    EXPECT_EQ(log(1), good);
}

} // namespace
} // namespace pitfold
