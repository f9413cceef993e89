#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::HasSubstr;

/// The status that `waitpid` gives for a child that does `end`.
int StatusOf(void (*end)()) {
    const pid_t child = fork();
    if (child == 0) {
        end();
        _exit(EXIT_FAILURE);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// A journey that fails as its game goes tells whether the game exited, crashed or was killed, as the kernel kills the
// biggest process when memory runs out: a bare status says none of that.
TEST(DrivenGameTest, SaysHowTheGameEndedAndWhichSignalEndedIt) {
    struct Case {
        const char* name;
        void (*end)();
        const char* says;
        bool speaksOfMemory;
    };
    const Case cases[] = {
        {"a clean exit", [] { _exit(0); }, "exited with code 0", false},
        {"a failed exit", [] { _exit(3); }, "exited with code 3", false},
        {"a kill", [] { raise(SIGKILL); }, "was ended by the signal 9 (SIGKILL)", true},
        {"a termination", [] { raise(SIGTERM); }, "was ended by the signal 15 (SIGTERM)", false},
    };
    for (const Case& test : cases) {
        const std::string said = DrivenGame::HowItEnded(StatusOf(test.end));
        EXPECT_THAT(said, HasSubstr(test.says)) << test.name;
        EXPECT_EQ(said.find("memory") != std::string::npos, test.speaksOfMemory) << test.name << ": " << said;
    }

    // A game killed under a journey: the command under way, and the quit after it, name the signal.
    const TempFolder folder;
    DrivenGame game(folder.Path());
    game.Do("wait 0.1");
    ASSERT_EQ(kill(game.Process(), SIGKILL), 0);
    try {
        game.Do("state");
        ADD_FAILURE() << "a command reached a killed game";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("The game died during: state"));
        EXPECT_THAT(error.what(), HasSubstr("signal 9 (SIGKILL)"));
    }
    EXPECT_NONFATAL_FAILURE(game.Quit(), "did not end cleanly: it was ended by the signal 9 (SIGKILL)");
}

} // namespace
} // namespace pitfold
