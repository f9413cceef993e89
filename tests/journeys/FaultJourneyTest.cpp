/*
 * Spoils one thing the game leans on at a time, be it its run, its saved files, the server's
 * answers or its remote values, and checks that the player keeps their progress and can still win
 * levels. The checks rest on level arithmetic: "skip n" brings a new player to level n + 1,
 * "advance n" raises the level by n and answers with the state, and "advance 0" thus reads the
 * state without a win. Tests of damaged files and remote values launch a DrivenGame on a prepared
 * folder, while those of a bad server mostly run a Driver against RunningServices that they
 * disturb in mid-test. Remote values are found by searching the game's sources, so those tests
 * depend on how declarations are written.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <thread>

#include "core/io/Files.h"
#include "core/math/Random.h"
#include "drive/driver/Driver.h"
#include "game/save/PfdSaveGame.h"
#include "server/Operator.h"
#include "support/DrivenGame.h"
#include "support/HostileValues.h"
#include "support/RunningServices.h"

namespace pitfold {
namespace {

namespace fs = std::filesystem;

TEST(FaultJourney, BeingKilledAtAnyMomentLosesNoFinishedLevelAndNoCoin) {
    constexpr int Kills = 8;
    const TempFolder folder;
    SeededRandom random(1);
    // The state of a new player, so that the first launch has something to be compared with.
    Json known = Json::Object({{"level", 1}, {"coins", 0}});
    for (int i = 0; i < Kills; ++i) {
        DrivenGame game(folder.Path());
        game.Do("advance 0");
        // At least, not equal: the level that was under way at the last kill may or may not have
        // been booked.
        EXPECT_GE(game.State()["level"].AsInt(), known["level"].AsInt());
        EXPECT_GE(game.State()["coins"].AsInt(), known["coins"].AsInt());

        // This answer is waited for, so its level and coins are finished progress that the coming
        // kill must not take back.
        known = game.Do("advance 1");
        // Sent without waiting for the answer, so that the kill falls somewhere within a level,
        // its end or its saving. The fixed seed gives the same series of delays on each run,
        // though not the same moment in the game.
        game.Send("advance 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(random.Next(1000)));
        game.Kill();
    }
}

/// A player thirty levels in, whose files or remote values the test then spoils, and their state before.
template <class Parameter>
class AReturningPlayer : public testing::TestWithParam<Parameter> {
protected:
    // Skipping 28 levels leads to level 29, and the one won after that to level 30, so there is a
    // real win among the saved files. The state is read only after the wait, so that it includes
    // what still changes after the win. The game is local to the constructor and is gone before a
    // test touches the folder.
    AReturningPlayer() {
        DrivenGame game(folder.Path());
        game.Do("skip 28");
        game.Do("advance 1");
        game.Do("wait 5");
        before = game.State();
    }

    const TempFolder folder;
    Json before;
};

/// The parameter is part of the path of the files that are damaged.
class DamagedFiles : public AReturningPlayer<const char*> {};

TEST_P(DamagedFiles, CostNoProgressAndTheGameCanBePlayed) {
    // Each pass damages a fresh copy, so the second kind of damage is not laid over the first and
    // the fixture's folder stays whole.
    for (const bool cutShort : {true, false}) {
        const TempFolder copy;
        fs::copy(folder.Path(), copy.Path(), fs::copy_options::recursive);
        int damaged = 0;
        for (const auto& file : fs::recursive_directory_iterator(copy.Path())) {
            if (!file.is_regular_file() || file.path().string().find(GetParam()) == std::string::npos) continue;
            // Half a file is what a broken-off write leaves: 101 bytes become 50. The other pass
            // writes well-formed JSON of a shape that no reader expects, which gets past the
            // parser and tests the code behind it.
            fs::resize_file(file, cutShort ? file.file_size() / 2 : 0);
            if (!cutShort) std::ofstream(file.path()) << R"([1, {"a": null}])";
            ++damaged;
        }
        // Without this, a parameter that no longer matches a path, after a folder is renamed say,
        // would pass without damaging anything.
        ASSERT_GT(damaged, 0);

        DrivenGame game(copy.Path());
        const Json after = game.Do("advance 0");
        EXPECT_EQ(after["level"], before["level"]);
        EXPECT_EQ(after["coins"], before["coins"]);
        game.Do("start");
    }
}

INSTANTIATE_TEST_SUITE_P(FaultJourney, DamagedFiles,
                         testing::Values("/SaveGame/", "/SyncSystem/", "preferences.json", "/pfd-config/", "/cache/",
                                         "/services/"));

/// Every kind of file that the game saves, whether this player has one of it yet or not, a few kinds at a launch.
class DamagedSaveFileKinds : public AReturningPlayer<int> {
public:
    // Parameter p damages the kinds p, p + 3, p + 6 and so on, so the three parameters together
    // reach each kind exactly once. Of 31 kinds, parameter 0 takes 11 and the others 10 each. The
    // suite's range is built from this number, so the two cannot drift apart.
    static constexpr int Groups = 3;
};

TEST_P(DamagedSaveFileKinds, CostNoProgress) {
    // The player's folder name is not known beforehand, so it is taken from the only folder there
    // and used again within each copy.
    const std::vector<fs::path> players = Files::ListFolders(folder.Path() / "Tarvo" / "SaveGame");
    ASSERT_EQ(players.size(), 1u);
    const std::vector<StateType> kinds = PfdSaveGame::AllStateTypes();
    // A floor that catches a list of kinds that has come out nearly empty, with which the loop
    // below would test next to nothing.
    ASSERT_GT(kinds.size(), 30u);

    for (const bool cutShort : {true, false}) {
        const TempFolder copy;
        fs::copy(folder.Path(), copy.Path(), fs::copy_options::recursive);
        const fs::path player = copy.Path() / "Tarvo" / "SaveGame" / players.front().filename();
        std::vector<std::string> damaged;
        for (size_t kind = size_t(GetParam()); kind < kinds.size(); kind += Groups) {
            const fs::path file = player / (kinds[kind].Name() + ".save");
            // A kind that this player has not saved yet gets a small sample document instead, so
            // that its reader meets a damaged file too. Cut short, its 23 characters become the
            // first 11, which end in an open brace.
            const std::string saved = Files::TryRead(file).value_or(R"({"a": [1, {"b": null}]})");
            Files::Write(file, cutShort ? saved.substr(0, saved.size() / 2) : R"([1, {"a": null}])");
            damaged.push_back(kinds[kind].Name());
        }
        SCOPED_TRACE(fmt::format("{} {}", cutShort ? "cut short:" : "rubbish in:", fmt::join(damaged, ", ")));

        DrivenGame game(copy.Path());
        const Json after = game.Do("advance 0");
        EXPECT_EQ(after["level"], before["level"]);
        EXPECT_EQ(after["coins"], before["coins"]);
        // One more win shows that the game does not just show the old level but also plays on from
        // it.
        EXPECT_EQ(game.Do("advance 1")["level"], before["level"].AsInt() + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(FaultJourney, DamagedSaveFileKinds, testing::Range(0, DamagedSaveFileKinds::Groups));

// Errors answers with status 500. Rubbish answers 200 with a body that is neither JSON nor valid
// UTF-8, and WrongShape 200 with JSON that parses but has an unexpected form. The last two test
// code that trusts the status alone.
enum class ServerFault { Errors, Rubbish, WrongShape };

class FaultyServer : public testing::TestWithParam<ServerFault> {};

TEST_P(FaultyServer, DoesNotStopAPlayerInMidGame) {
    RunningServices services;
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(), .ServerUrl = services.Server().Origin()});
    // The server is still healthy here, so the player has an account and is in mid-game before the
    // faults begin.
    ASSERT_EQ(driver.Execute("advance 4")["level"], 5);

    int faultyAnswers = 0;
    services.Intercept = [&](const HttpRequestMessage&) {
        ++faultyAnswers;
        HttpResponseMessage answer;
        answer.StatusCode = GetParam() == ServerFault::Errors ? 500 : 200;
        answer.Content = GetParam() == ServerFault::WrongShape ? R"([1, {"a": null}])" : "<html>\xff";
        return answer;
    };
    EXPECT_EQ(driver.Execute("advance 2")["level"], 7);
    // Proves that the game did ask the server during those two levels; otherwise the faults would
    // have gone unnoticed and the test would mean nothing.
    EXPECT_GT(faultyAnswers, 0);

    // Brings the real answers back for the last level. It also drops the lambda, which refers to
    // the local counter, and that counter is destroyed before the driver and the services are.
    services.Intercept = {};
    EXPECT_EQ(driver.Execute("advance 1")["level"], 8);
}

INSTANTIATE_TEST_SUITE_P(FaultJourney, FaultyServer,
                         testing::Values(ServerFault::Errors, ServerFault::Rubbish, ServerFault::WrongShape));

enum class Slowness { Slow, Silent };
ENUM_NAMES(Slowness, Slow, Silent)

/// A server that answers every request late, or takes it and never answers.
class LateServer : public testing::TestWithParam<Slowness> {
protected:
    static constexpr double LateSeconds = 8;

    // Sets both switches on each call, so that Delay(false) undoes either kind: with Slow it is 8
    // seconds and not silent, with Silent 0 seconds and silent, and without delay 0 and not
    // silent.
    void Delay(bool delay) {
        services.AnswerAfterSeconds = delay && GetParam() == Slowness::Slow ? LateSeconds : 0;
        services.IsSilent = delay && GetParam() == Slowness::Silent;
    }
    /// The answer, which the test expects to be "ok".
    Json Do(Driver& driver, const std::string& command) {
        Json answer = driver.Execute(command);
        EXPECT_TRUE(answer["ok"].AsBool()) << command << ": " << answer["error"].ToText();
        return answer;
    }

    RunningServices services;
    const TempFolder folder;
};

TEST_P(LateServer, LeavesAFirstLaunchAWayIntoTheGame) {
    Delay(true);
    Driver driver({.DataFolder = folder.Path(), .ServerUrl = services.Server().Origin()});
    if (GetParam() == Slowness::Silent) {
        // A new player has no account yet, and so has to wait for one.
        Do(driver, "until retryButton 120");
        Delay(false);
        Do(driver, "tap retryButton");
    }
    // With Slow the delay is still on here, so this launch has to get through on late answers
    // alone.
    Do(driver, "until playing 120");
    EXPECT_EQ(Do(driver, "advance 1")["level"], 2);
}

TEST_P(LateServer, LetsAReturningPlayerPlayOn) {
    {
        // In a scope of its own, so that this game has ended before the driver opens the same
        // folder. It leaves the player at level 3, with a healthy server.
        DrivenGame game(folder.Path(), {"--server", services.Server().Origin()});
        game.Do("advance 2");
    }
    Delay(true);
    Driver driver({.DataFolder = folder.Path(),
                   .ServerUrl = services.Server().Origin(),
                   .Clock = DateTime::Parse("2027-01-04T10:00:00Z")});
    EXPECT_EQ(Do(driver, "advance 1")["level"], 4);
}

TEST_P(LateServer, DoesNotStopAPlayerInMidGame) {
    Driver driver({.DataFolder = folder.Path(), .ServerUrl = services.Server().Origin()});
    Do(driver, "skip 22");
    ASSERT_EQ(Do(driver, "advance 0")["level"], 23);

    Delay(true);
    EXPECT_EQ(Do(driver, "advance 1")["level"], 24);
    // Asks for the screen's texts anew on each call and looks for a part of one, so "Ends in" also
    // matches a text that goes on with the time left.
    const auto shows = [&](std::string_view text) {
        const Json texts = Do(driver, "ui")["texts"];
        return std::ranges::any_of(texts.Items(),
                                   [&](const Json& shown) { return shown.AsString().find(text) != std::string::npos; });
    };
    Do(driver, "tap ranksTab");
    Do(driver, "wait 30");
    EXPECT_TRUE(shows("Ends in")) << "the week's board, and no endless loading";
    Do(driver, "tap homeTab");
    Do(driver, "until profileButton 10");
    Do(driver, "tap profileButton");
    Do(driver, "wait 30");
    EXPECT_TRUE(shows("First-try wins")) << "the profile";
    Do(driver, "monkey 300");
    // The monkey may stop on a win's screen, where that win is already booked.
    const Json state = Do(driver, "state");
    const int level = state["level"].AsInt() + (state["phase"].AsString() == "won" ? 1 : 0);
    // If the monkey stops on the won screen of level 26, the state still says 26 while the next
    // level to play is 27, so one more win must lead to 28. Stopped anywhere else at 26, it must
    // lead to 27.
    EXPECT_EQ(Do(driver, "advance 1")["level"], level + 1);
    EXPECT_GT(services.TakeRequests().size(), 0u);

    Delay(false);
    EXPECT_EQ(Do(driver, "advance 1")["level"], level + 2);
}

INSTANTIATE_TEST_SUITE_P(FaultJourney, LateServer, testing::Values(Slowness::Slow, Slowness::Silent),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

/// The sources that declare the game's remote values: the tunables' own, and each feature's `...Tunables.cpp`. A
/// declaration anywhere else fails, since the hostile values would miss it.
std::string RemoteDeclarations() {
    const fs::path game = fs::path(PITFOLD_SOURCE_DIR) / "src/game";
    const std::regex declaring(R"re(\bDVR::(Bool|Int|Double|String|Document)\(")re");
    // Read by name, since its stem does not end in "Tunables" and the loop would not add it.
    std::string declarations = Files::Read(game / "config/tunables/DVR.cpp");
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        const std::string text = Files::Read(entry.path());
        if (entry.path().stem().string().ends_with("Tunables"))
            declarations += text;
        else
            EXPECT_FALSE(std::regex_search(text, declaring))
                << entry.path() << " declares a remote value; declare it in its feature's ...Tunables.cpp";
    }
    return declarations;
}

/// One hostile value for every remote value of a kind that the game reads. A kind that is not named keeps its value.
struct HostileRemoteValues {
    const char* Name;
    /// "Bool", "Int", "Double", "String" or "Document", and the value as JSON; "!" flips a switch's default.
    std::map<std::string, std::string> ValueOfKind;
};

class HostileRemote : public testing::TestWithParam<HostileRemoteValues> {
protected:
    /// Every remote value that the game declares, as "--remote" options.
    static std::vector<std::string> Options(const HostileRemoteValues& values) {
        const std::string declarations = RemoteDeclarations();
        // Matches with or without a "DVR::" in front, so it serves both kinds of source. Group 1
        // is the kind, group 2 the key and group 4 a switch's default. The raw string needs its
        // own delimiter because the pattern itself contains a bracket followed by a quote.
        const std::regex declaration(R"re(\b(Bool|Int|Double|String|Document)\("([A-Z0-9_]+)"(, (true|false))?)re");
        std::vector<std::string> options;
        // The iterator refers to the text and the pattern without copying them, so both have to be
        // named variables that outlive the loop.
        for (std::sregex_iterator found(declarations.begin(), declarations.end(), declaration), end; found != end;
             ++found) {
            const auto value = values.ValueOfKind.find((*found)[1]);
            if (value == values.ValueOfKind.end()) continue;
            // For "!", a declaration such as Bool("X_ENABLED", true) gives "X_ENABLED=false". A
            // default that is not written as true or false leaves group 4 empty and becomes true.
            const std::string json = value->second == "!" ? ((*found)[4] == "true" ? "false" : "true") : value->second;
            options.insert(options.end(), {"--remote", fmt::format("{}={}", (*found)[2].str(), json)});
        }
        return options;
    }
};

TEST_P(HostileRemote, StillLetsALevelBePlayedAndWonFairly) {
    const std::vector<std::string> options = Options(GetParam());
    // Guards against a pattern that has stopped matching the declarations, which would leave the
    // game with its ordinary values.
    ASSERT_GT(options.size(), 10u);
    const TempFolder folder;
    DrivenGame game(folder.Path(), options);
    game.Do("skip 30");
    game.Do("start");
    const Json start = game.State();
    const auto goals = start["goals"].Members();
    // Some goal has to be above zero, or the level would be won without being played.
    EXPECT_TRUE(std::ranges::any_of(goals, [](const JsonMember& goal) { return goal.Value.AsInt() > 0; }));

    const Json end = game.Do("play");
    EXPECT_EQ(end["phase"], "won");
    // The win must use up more than 5 of the time left: from 180 down to 174 passes, down to 175
    // does not.
    EXPECT_GT(start["timeLeft"].AsInt() - end["timeLeft"].AsInt(), 5) << "won too soon";
    // Skipping 30 levels led to level 31, so the win must have been booked as 32.
    EXPECT_EQ(game.Do("advance 0")["level"], 32);
}

// The values are JSON, and a document travels as a JSON string that holds its text, hence the
// quotes within quotes. "Lowest" and "Huge" take the ends of a 32-bit int, where adding, negating
// or multiplying overflows.
INSTANTIATE_TEST_SUITE_P(
    FaultJourney, HostileRemote,
    testing::Values(HostileRemoteValues{"BelowZero", {{"Int", "-1"}, {"Double", "-1.5"}}},
                    HostileRemoteValues{"Lowest", {{"Int", "-2147483648"}, {"Double", "-1e300"}}},
                    HostileRemoteValues{"Zero", {{"Int", "0"}, {"Double", "0.0"}}},
                    HostileRemoteValues{"Huge", {{"Int", "2147483647"}, {"Double", "1e300"}}},
                    HostileRemoteValues{"Empty", {{"String", R"("")"}, {"Document", R"("")"}}},
                    HostileRemoteValues{"Rubbish", {{"String", R"("x_|_-5|{")"}, {"Document", R"("<html>{")"}}},
                    HostileRemoteValues{"WrongShape", {{"String", R"("{}")"}, {"Document", R"("[1, {\"a\": null}]")"}}},
                    HostileRemoteValues{"EmptyObject", {{"Document", R"("{}")"}}},
                    HostileRemoteValues{
                        "WrongType",
                        {{"Bool", "1"}, {"Int", R"("12")"}, {"Double", R"("x")"}, {"String", "7"}, {"Document", "3"}}},
                    HostileRemoteValues{"FlippedSwitches", {{"Bool", "!"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

/// Every remote value that the game or the services read, with the value that the game would take without one: the
/// services' own, else the game's default. Switches are left out, as they have no value to go beyond.
Json RemoteValuesAsShipped() {
    // Filled in two steps whose order matters: first what the declarations and the content files
    // give, then the services' own values under the same keys, which have the last word.
    Json values = Json::Object();
    const std::string declarations = RemoteDeclarations();
    // Group 4 is the text of the default up to the closing bracket and semicolon, as in
    // Int("X_LIMIT", 5); which gives "5". The group is optional, so a declaration that does not
    // end this way still yields its kind and key.
    const std::regex declaration(R"re(\b(Int|Double|String|Document)\("([A-Z0-9_]+)"(, ([^;]*)\);)?)re");
    for (std::sregex_iterator found(declarations.begin(), declarations.end(), declaration), end; found != end;
         ++found) {
        const std::string kind = (*found)[1], key = (*found)[2], given = (*found)[4];
        if (kind == "Document") {
            const fs::path file = fs::path(PITFOLD_SOURCE_DIR) / "content/config/remote" / (key + ".json");
            if (fs::exists(file)) values.Set(key, Json::Parse(Files::Read(file)).Dump());
        } else if (kind == "String") {
            // A default that is not a literal in quotes cannot be read from the source, so a short
            // list of numbers takes its place, which Spoiled() can then replace number by number.
            values.Set(key, given.starts_with('"') ? Json::Parse(given) : Json("1_8_24"));
        } else if (!given.empty()) {
            // The source text is parsed as JSON, which counts on defaults being written as plain
            // literals.
            values.Set(key, Json::Parse(given));
        }
    }
    const Json shipped = Json::Parse(Files::Read(PITFOLD_SOURCE_DIR "/content/config/service_remote_values.json"),
                                     "the services' values");
    // Values that are not strings are kept as their JSON text, so Spoiled() treats them as texts:
    // an object is spoiled within, and a number has its digits replaced.
    for (const JsonMember& member : shipped.Members())
        if (!member.Value.IsBool())
            values.Set(member.Name, member.Value.IsString() ? member.Value : member.Value.Dump());
    return values;
}

/// `value` with the hostile value in the place of its numbers and texts. A text that holds a document is spoiled
/// within; one that holds a list of numbers, such as a schedule, has each of them replaced.
Json Spoiled(const Json& value, const HostileValue& hostile) {
    // The order of the cases matters. A hostile value that turns numbers into texts makes 12 into
    // "12" and comes before the plain replacement. Documents come before the hostile text, so that
    // they stay parseable and the harm lies inside. What is left is replaced whole or number by
    // number: with -1, "1_8_24" becomes "-1_-1_-1". A hostile value that has nothing for this kind
    // leaves it unchanged.
    if (value.IsNumber() && hostile.NumberAsText) return value.Dump();
    if (value.IsNumber()) return hostile.Number.IsNull() ? value : hostile.Number;
    const std::string& text = value.AsString();
    if (text.starts_with('{') || text.starts_with('[')) return Poisoner(hostile, 1)(Json::Parse(text)).Dump();
    if (!hostile.Text.empty()) return hostile.Text;
    if (hostile.Number.IsNull()) return value;
    static const std::regex number("[0-9]+");
    return std::regex_replace(text, number, hostile.Number.Dump());
}

class HostileRemoteEverywhere : public AReturningPlayer<HostileValue> {};

TEST_P(HostileRemoteEverywhere, CostsAReturningPlayerNothing) {
    const Json shipped = RemoteValuesAsShipped();
    ASSERT_GT(shipped.Size(), 150u);
    {
        // Writes into the folder that the game's services use, and is closed again before the game
        // starts on it.
        server::Operator services(folder.Path() / "services");
        for (const JsonMember& member : shipped.Members())
            services.SetRemoteValue(member.Name, Spoiled(member.Value, GetParam()));
    }
    Json known = before;
    // The first launch receives the hostile values while it runs, and the second begins with them
    // already stored, which is another path through the loading.
    for (const char* launch : {"as the values arrive", "with the values kept from before"}) {
        SCOPED_TRACE(launch);
        // Taken before the launch and measured in real time, so a start that hangs on a hostile
        // value fails even if it gets home in the end.
        const auto start = std::chrono::steady_clock::now();
        DrivenGame game(folder.Path());
        game.Do("until home 120");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(61));
        const Json after = game.State();
        EXPECT_EQ(after["level"], known["level"]);
        EXPECT_EQ(after["coins"], known["coins"]);
        known = game.Do("advance 1");
        EXPECT_EQ(known["level"], after["level"].AsInt() + 1);
        game.Do("wait 5");
        // Read again after the wait, since coins may still change once the level is won. The next
        // launch is compared with this state, so the levels go from 30 to 31 and then to 32.
        known = game.State();
        game.Quit();
    }
}

INSTANTIATE_TEST_SUITE_P(FaultJourney, HostileRemoteEverywhere, testing::ValuesIn(AllHostileValues()),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace pitfold
