#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "core/Memory.h"

namespace pitfold {
namespace {

/// The child's answer when the environment came out right; a program that started again instead ends otherwise.
constexpr int RightlyRestored = 42;

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

/// After its restart the program gives the programs that it starts the environment that it was given itself.
TEST(MemoryTest, RestartedProgramPutsBackTheSettingsItWasGiven) {
    struct Case {
        const char* givenBefore;
        std::optional<std::string> restored;
    };
    const Case cases[] = {{"-", std::nullopt}, {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.givenBefore);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
            setenv("PITFOLD_GIVEN_TUNABLES", each.givenBefore, 1);
            char program[] = "pitfold-tests";
            char noTests[] = "--gtest_filter=-*";
            char* arguments[] = {program, noTests, nullptr};
            Memory::UseLargePages(arguments);
            const bool right = Variable("GLIBC_TUNABLES") == each.restored && !Variable("PITFOLD_GIVEN_TUNABLES");
            _exit(right ? RightlyRestored : EXIT_FAILURE);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == RightlyRestored);
    }
}

} // namespace
} // namespace pitfold
