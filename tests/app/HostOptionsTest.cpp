/*
 * Feeds lists of command-line words to HostOptions::Parse and checks the outcome against two
 * tables, one of words that parse and one of words that must be refused. Summary flattens a good
 * parse into one line that is compared whole, so a stray change to any field it writes fails the
 * case too. A refusal is compared by its full message, which makes the wording part of what is
 * tested.
 */
#include <gmock/gmock.h>

#include "app/host/HostOptions.h"
#include "core/CommandLine.h"

namespace pitfold {
namespace {

using Program = HostOptions::Program;

/// What a parse gave, written out so that one table can hold every case.
std::string Summary(const HostOptions& options) {
    // The "!" tells a size that was asked for from the default: "720x1280!" was given, while a
    // bare "540x960" is what Parse leaves when no size is named.
    std::string summary = fmt::format("dir={} server={} size={}x{}{} link={}", options.DataFolder.string(),
                                      options.ServerUrl, options.Size.x, options.Size.y,
                                      options.SizeGiven ? "!" : "", options.LaunchLink);
    // The parts from here on appear only when set, so an option that turns up unasked shows as
    // extra words at the end of the line.
    if (options.Offline) summary += " offline";
    if (options.Verbose) summary += " verbose";
    if (options.Seed) summary += fmt::format(" seed={}", *options.Seed);
    for (const auto& [key, value] : options.RemoteValues)
        summary += fmt::format(" remote:{}={}", key, value.Dump());
    return summary;
}

TEST(HostOptionsTest, AnOptionTakesItsValueAfterASpaceOrAnEqualsSign) {
    struct Case {
        std::vector<std::string> words;
        Program program;
        const char* expected;
    };
    const Case cases[] = {
        {{"--size", "720x1280", "--data-dir", "/tmp/a"}, Program::Game,
         "dir=/tmp/a server= size=720x1280! link="},
        {{"--size=720x1280", "--data-dir=/tmp/a"}, Program::Game, "dir=/tmp/a server= size=720x1280! link="},
        // Only the first "=" ends the option's name.
        {{"--data-dir=/tmp/a=b", "--server=https://example.org/"}, Program::Game,
         "dir=/tmp/a=b server=https://example.org size=540x960 link="},
        {{"--offline", "--verbose"}, Program::Game, "dir= server= size=540x960 link= offline verbose"},
        // A launch link keeps its own "=".
        {{"pitfold://open?page=shop"}, Program::Game, "dir= server= size=540x960 link=pitfold://open?page=shop"},
        {{"--remote=SOME_KEY={\"a\":1}", "--seed=7"}, Program::Tool,
         "dir= server= size=540x960 link= seed=7 remote:SOME_KEY={\"a\":1}"},
        {{"--remote", "SOME_KEY=2"}, Program::Tool, "dir= server= size=540x960 link= remote:SOME_KEY=2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.words));
        EXPECT_EQ(Summary(HostOptions::Parse(test.words, test.program)), test.expected);
    }
}

TEST(HostOptionsTest, AMistakeIsAUsageErrorThatSaysWhatIsWrong) {
    const char* const RemoteWithServer = "--remote sets what the game's own services send, and --server leaves them "
                                         "out; a server's values are set with pitfold-server set-remote.";
    struct Case {
        std::vector<std::string> words;
        Program program;
        const char* message;
    };
    // A message names the option without its value, so "--bogus=1" is refused in the same words as
    // "--bogus". An empty value counts as one that does not fit, not as a missing one: "--size="
    // asks for a size such as 540x960, while "--size" alone says that it needs a value.
    const Case cases[] = {
        {{"--bogus"}, Program::Game, "There is no option --bogus; --help lists them."},
        {{"-x"}, Program::Game, "There is no option -x; --help lists them."},
        {{"--bogus=1"}, Program::Game, "There is no option --bogus; --help lists them."},
        // The developers' tools take more options than the game.
        {{"--seed", "4"}, Program::Game, "There is no option --seed; --help lists them."},
        {{"--size"}, Program::Game, "--size needs a value."},
        {{"--size=9x9"}, Program::Game, "--size needs a size such as 540x960."},
        {{"--size="}, Program::Game, "--size needs a size such as 540x960."},
        {{"--offline=yes"}, Program::Game, "--offline takes no value."},
        {{"--server=ftp://example.org"}, Program::Game, "--server needs an http or https address."},
        {{"--ads=loud"}, Program::Tool, "--ads needs answer, slow, fail or silent."},
        {{"--remote=NOVALUE"}, Program::Tool, "--remote needs KEY=JSON."},
        // Another server's values are its own, in whichever order the options come.
        {{"--server", "http://127.0.0.1:8730", "--remote", "SOME_KEY=2"}, Program::Tool, RemoteWithServer},
        {{"--remote=SOME_KEY=2", "--data-dir=/tmp/a", "--server=http://127.0.0.1:8730"},
         Program::Tool,
         RemoteWithServer},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.words));
        try {
            HostOptions::Parse(test.words, test.program);
            ADD_FAILURE() << "parsed";
        } catch (const CommandLine::UsageError& error) {
            // Both sides are C strings: EXPECT_EQ would compare the pointers, not the text.
            EXPECT_STREQ(error.what(), test.message);
        }
    }
}

} // namespace
} // namespace pitfold
