#include <gmock/gmock.h>

#include <regex>
#include <thread>

#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/math/Random.h"
#include "drive/driver/Driver.h"
#include "platform/signin/GamesSignIn.h"
#include "server/Database.h"
#include "support/DrivenGame.h"
#include "support/RunningServices.h"
#include "support/ServerJourney.h"

namespace pitfold {
namespace {

namespace fs = std::filesystem;

using testing::AnyOf;
using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;

/// A Friday, when the strike rush runs beside the weekly events, the season pass and the chain offers.
constexpr const char* Friday = "2027-01-08T09:00:00Z";

/// The shop's coins come first, so that their card is in view without scrolling.
constexpr const char* ShopContent = R"({"Products": ["app.pitfold.iap.coins_0", "app.pitfold.iap.pack_2"]})";
constexpr const char* CoinPack = "coins_0/buyPackButton";
constexpr int CoinPackCoins = 1000;

std::unique_ptr<DrivenGame> Launch(const fs::path& folder, const std::string& clock = Friday) {
    return std::make_unique<DrivenGame>(
        folder,
        std::vector<std::string>{"--clock", clock, "--remote", fmt::format("IAP_SHOP_CONTENT_MAIN={}", ShopContent)});
}

/// A player around level 65, past every event's first level, in the middle of a Friday's events.
void PlayIntoTheEvents(const fs::path& folder) {
    const auto game = Launch(folder);
    game->Do("skip 64");
    game->Do("advance 3");
    game->Do("wait 5");
}

/// What a player must never lose, whatever happens to an event.
Json Kept(const Json& state) {
    return Json::Object({{"level", state["level"]}, {"coins", state["coins"]}, {"lives", state["lives"]}});
}

enum class Damage { CutShort, Emptied, Rubbish, WrongShape, WrongTypes };
ENUM_NAMES(Damage, CutShort, Emptied, Rubbish, WrongShape, WrongTypes)

void Spoil(const fs::path& file, Damage damage) {
    const std::string text = Files::Read(file);
    switch (damage) {
    case Damage::CutShort: Files::Write(file, text.substr(0, text.size() / 2)); break;
    case Damage::Emptied: Files::Write(file, ""); break;
    case Damage::Rubbish: Files::Write(file, "<html>\xff{\"a\":"); break;
    case Damage::WrongShape: Files::Write(file, R"([1, {"a": null}])"); break;
    case Damage::WrongTypes: {
        // Every field still there, each holding what no field of an event holds.
        const Json fields = Json::Parse(text);
        Json spoilt = fields;
        for (const JsonMember& member : fields.Members())
            spoilt.Set(member.Name, Json::Parse(R"([1, {"a": null}, "x"])"));
        Files::Write(file, spoilt.Dump());
        break;
    }
    }
}

/// The parameter is the name of an event's saved state.
class DamagedEventState : public testing::TestWithParam<const char*> {};

TEST_P(DamagedEventState, StartsTheEventOverAndCostsThePlayerNothing) {
    const TempFolder folder;
    PlayIntoTheEvents(folder.Path());
    std::vector<fs::path> files;
    for (const auto& file : fs::recursive_directory_iterator(folder.Path()))
        if (file.path().filename() == fmt::format("{}.save", GetParam())) files.push_back(file.path());
    ASSERT_EQ(files.size(), 1u) << "where the event keeps its state";
    const Json before = Kept(Launch(folder.Path())->Do("advance 0"));

    for (const Damage damage :
         {Damage::CutShort, Damage::Emptied, Damage::Rubbish, Damage::WrongShape, Damage::WrongTypes}) {
        SCOPED_TRACE(EnumName(damage));
        const TempFolder copy;
        fs::copy(folder.Path(), copy.Path(), fs::copy_options::recursive);
        const fs::path file = copy.Path() / fs::relative(files.front(), folder.Path());
        Spoil(file, damage);

        const auto launched = Launch(copy.Path());
        DrivenGame& game = *launched;
        // The day's gift was claimed before the damage, on this same day: it is not offered again.
        const auto offersNoGift = [](const Json& played) {
            for (const Json& tap : played["taps"].Items())
                for (const Json& screen : tap["screens"].Items())
                    EXPECT_EQ(screen.AsString().find("DailyRewards"), std::string::npos) << "today's gift is claimed";
        };
        const Json started = game.Do("advance 0");
        offersNoGift(started);
        EXPECT_EQ(Kept(started), before);
        const Json ui = game.Do("ui");
        for (const Json& screen : ui["screens"].Items()) {
            EXPECT_EQ(screen.AsString().find("rror"), std::string::npos) << screen.AsString();
            EXPECT_EQ(screen.AsString().find("DailyRewards"), std::string::npos) << "today's gift is claimed";
        }
        EXPECT_THAT(ui["problems"].Items(), IsEmpty());
        const Json won = game.Do("advance 1");
        EXPECT_EQ(won["level"], before["level"].AsInt() + 1);
        offersNoGift(won);
        EXPECT_GE(won["coins"].AsInt(), before["coins"].AsInt());
        EXPECT_THAT(game.Errors(), Each(HasSubstr(GetParam()))) << "only the damage is reported";
        game.Quit();
        const std::optional<Json> reread = Json::TryParse(Files::Read(file));
        EXPECT_TRUE(reread && reread->IsObject()) << "the event keeps a sound state again";
    }
}

INSTANTIATE_TEST_SUITE_P(EventFaultJourney, DamagedEventState,
                         testing::Values("ClassicRaceEventState", "RaceSoloEventState", "SoloEventState",
                                         "FlashEventState", "StrikeRushState", "BattleRoyaleState",
                                         "StarTournamentState", "LadderEventState", "SeasonPassState",
                                         "SeasonPassLocalViewState", "ChainOffersState", "DailyRewardsState",
                                         "TeamEventState", "TeamBattleState"),
                         [](const auto& info) { return std::string(info.param); });

/// The counts of claims in the events' saved states, by file and field, and each file's number of claimed rewards:
/// none of them ever goes back within an event.
std::map<std::string, int> EventProgress(const fs::path& folder) {
    static const std::regex count(R"re("([A-Za-z]*ClaimedCount|NumberOfSlotsClaimed|ConsecutiveDaysClaimed)":(\d+))re");
    static const std::regex claimed(R"re("(IsClaimed|IsRewardClaimed|Claimed)":true)re");
    std::map<std::string, int> progress;
    for (const auto& file : fs::recursive_directory_iterator(folder)) {
        if (file.path().extension() != ".save" || file.path().string().find("/SaveGame/") == std::string::npos)
            continue;
        const std::string text = Files::Read(file.path());
        const std::string state = file.path().stem().string();
        for (std::sregex_iterator found(text.begin(), text.end(), count), end; found != end; ++found)
            for (int nth = 0;; ++nth)
                if (progress.try_emplace(fmt::format("{}/{}#{}", state, (*found)[1].str(), nth), std::stoi((*found)[2]))
                        .second)
                    break;
        progress[state + "/claimed"] =
            int(std::distance(std::sregex_iterator(text.begin(), text.end(), claimed), std::sregex_iterator()));
    }
    return progress;
}

/// The player's main state as the services of that folder keep it.
Json MainStateIn(const fs::path& services) {
    server::Database db(services);
    Json row;
    db.Transaction([&] { row = db.Row("SELECT document FROM states WHERE key = 'Main'"); });
    return Json::Parse(row["document"].StringOr("null"));
}

/// No count of `later` is below that of `earlier`.
void ExpectNoneBack(const std::map<std::string, int>& earlier, const std::map<std::string, int>& later) {
    for (const auto& [field, value] : later)
        if (const auto before = earlier.find(field); before != earlier.end()) EXPECT_GE(value, before->second) << field;
}

/// The purchases that the services of that folder recorded, and how many of them the game has paid.
std::pair<int, int> PurchasesIn(const fs::path& services) {
    server::Database db(services);
    std::pair<int, int> counts;
    db.Transaction([&] {
        const Json row = db.Row("SELECT count(*) AS bought, count(delivered) AS paid FROM purchases");
        counts = {int(row["bought"].AsInt64()), int(row["paid"].AsInt64())};
    });
    return counts;
}

TEST(EventFaultJourney, KillsAtEventClaimsAndAPurchaseLoseNothingAndPayNothingTwice) {
    constexpr int Kills = 6;
    const TempFolder folder;
    PlayIntoTheEvents(folder.Path());
    SeededRandom random(5);
    Json known = Json::Object({{"level", 1}, {"coins", 0}});
    bool wasBuying = false;
    int paidBefore = 0;
    std::map<std::string, int> progress = EventProgress(folder.Path());
    for (int kill = 0; kill <= Kills; ++kill) {
        SCOPED_TRACE(kill);
        // Each start is a little later on the same Friday, so that the device's clock never goes back.
        const auto launched = Launch(folder.Path(), fmt::format("2027-01-08T10:{:02}:00Z", kill * 5));
        DrivenGame& game = *launched;
        game.Do("until home");
        game.Do("wait 3");
        const auto [bought, paid] = PurchasesIn(folder.Path() / "services");
        EXPECT_EQ(bought, paid) << "whatever was bought is paid at the next start";
        if (wasBuying)
            EXPECT_EQ(game.State()["coins"].AsInt(), known["coins"].AsInt() + CoinPackCoins * (paid - paidBefore))
                << "a purchase is paid once";
        const Json now = game.Do("advance 0");
        EXPECT_GE(now["level"].AsInt(), known["level"].AsInt());
        EXPECT_GE(now["coins"].AsInt(), known["coins"].AsInt() + CoinPackCoins * (paid - paidBefore));
        ExpectNoneBack(progress, EventProgress(folder.Path()));
        progress = EventProgress(folder.Path());
        paidBefore = paid;
        if (kill == Kills) {
            EXPECT_THAT(game.Errors(), IsEmpty());
            break;
        }

        wasBuying = kill % 3 == 2;
        if (wasBuying) {
            // A purchase, cut short anywhere between the store's sheet and the goods.
            game.Press("shopTab");
            game.Do("wait 2");
            known = game.State();
            game.Press(CoinPack);
            game.Send("tap storeBuyButton");
            std::this_thread::sleep_for(std::chrono::milliseconds(random.Next(600)));
        } else {
            // A level, and the claims of the events on the way back home.
            known = game.Do("advance 1");
            game.Send("advance 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(random.Next(2500)));
        }
        game.Kill();
    }
}

/// The path of a request, and for a cloud function its name.
std::string RouteOf(const HttpRequestMessage& request) {
    const size_t host = request.Url.find("//");
    std::string path = request.Url.substr(request.Url.find('/', host == std::string::npos ? 0 : host + 2));
    path = path.substr(0, path.find('?'));
    if (path.ends_with("/TeamBattleData")) return "/api/v1/team/TeamBattleData";
    if (path.ends_with("/ExecuteFunction") || path.ends_with("/EntryPoint")) {
        const Json body = RunningServices::BodyOf(request);
        const Json* arguments = body.Find("FunctionParameter");
        if (!arguments) arguments = body.Find("FunctionArgument");
        if (arguments) path += "/" + (*arguments)["func"].StringOr();
    }
    return path;
}

/// What the game needs to reach its save at all: logging in, the session, the state sync and the remote values.
bool IsGroundwork(const std::string& route) {
    for (const char* start : {"/hosted/v1/Login", "/api/v1/auth/", "/api/v1/state/", "/api/v2/config", "/ping",
                              "/analytics/", "/v1/metrics", "/logs/", "/content/"})
        if (route.starts_with(start)) return true;
    return route.ends_with("/GetPlayerStateVersion");
}

enum class AnswerFault { Errors, Rubbish, WrongShape, Slow };
ENUM_NAMES(AnswerFault, Errors, Rubbish, WrongShape, Slow)

/// Every answer of the events' routes, the store's and the team's goes wrong in one way, and then comes back.
class DamagedEventAnswers : public testing::TestWithParam<AnswerFault> {
protected:
    static constexpr double LateSeconds = 8;

    /// The answer. Throws, which ends the test, if it is not "ok".
    Json Do(const std::string& command) {
        Json answer = driver.Execute(command);
        if (!answer["ok"].AsBool()) throw std::runtime_error(command + ": " + answer["error"].ToText());
        return answer;
    }
    /// The levels past the first packs come from the services, as they would from the content server.
    static bool ServeShippedContent(const RunningServices& services) {
        fs::remove_all(services.ServedFolder());
        fs::create_directories(services.ServedFolder().parent_path());
        fs::create_directory_symlink(Environment::ShareFolder() / "served", services.ServedFolder());
        services.Operate().SetRemoteValue("IAP_SHOP_CONTENT_MAIN", Json::Parse(ShopContent));
        return true;
    }
    void Press(const std::string& button) {
        Do("until " + button);
        Do("wait 0.4");
        Do("tap " + button);
    }
    void Damage(bool damage) {
        services.AnswerAfterSeconds = damage && GetParam() == AnswerFault::Slow ? LateSeconds : 0;
        if (!damage || GetParam() == AnswerFault::Slow) {
            services.Intercept = {};
            return;
        }
        services.Intercept = [this](const HttpRequestMessage& request) -> std::optional<HttpResponseMessage> {
            const std::string route = RouteOf(request);
            if (IsGroundwork(route)) return std::nullopt;
            damaged.insert(route);
            HttpResponseMessage answer;
            answer.StatusCode = GetParam() == AnswerFault::Errors ? 500 : 200;
            answer.Content = GetParam() == AnswerFault::WrongShape ? R"([1, {"a": null}])" : "<html>\xff{\"a\":";
            return answer;
        };
    }

    RunningServices services;
    const bool served = ServeShippedContent(services);
    const TempFolder folder;
    Driver driver{{.DataFolder = folder.Path(),
                   .ServerUrl = services.Server().Origin(),
                   .Clock = DateTime::Parse(Friday),
                   .Seed = 1}};
    std::set<std::string> damaged;
};

TEST_P(DamagedEventAnswers, NeitherStopTheGameNorLoseOrPayTwice) {
    Do("skip 64");
    Do("advance 1");
    // A team of one, so that the team event and the team battle run too.
    Press("teamsTab");
    Press("createButton");
    Do("tap TeamCreate/name");
    Do("type Garden");
    Do("tap TeamCreate/createButton");
    Do("until askOn");
    Press("homeTab");
    const int level = Do("advance 2")["level"].AsInt();

    Damage(true);
    EXPECT_EQ(Do("advance 2")["level"], level + 2);
    // A purchase while the store's answers are damaged is paid once, now or when they come back.
    Do("until home 30");
    Press("shopTab");
    Do("wait 2");
    const int coins = Do("state")["coins"].AsInt();
    Press(CoinPack);
    Press("storeBuyButton");
    Do("wait 3");
    if (GetParam() != AnswerFault::Slow) {
        for (const char* route :
             {"/store/v1/Purchase", "/api/v1/team/TeamBattleData", "/api/v1/EntryPoint/GetTeamEventData"})
            EXPECT_TRUE(damaged.contains(route)) << route << " among " << testing::PrintToString(damaged);
        EXPECT_EQ(PurchasesIn(services.DataFolder()).first, 0);
        EXPECT_EQ(Do("state")["coins"], coins) << "nothing is given for a purchase that the store did not take";
    }

    Damage(false);
    Do("advance 0");
    Do("wait 5");
    const auto [bought, paid] = PurchasesIn(services.DataFolder());
    EXPECT_EQ(bought, paid) << "whatever was bought is paid";
    EXPECT_EQ(Do("state")["coins"].AsInt(), coins + CoinPackCoins * paid) << "and paid once";
    const Json home = Do("advance 0");
    const Json won = Do("advance 1");
    EXPECT_EQ(won["level"], level + 3);
    const Json stored = MainStateIn(services.DataFolder());
    EXPECT_EQ(stored["Score"].AsInt() + 1, won["level"]);
    EXPECT_GE(stored["Coins"].AsInt(), home["coins"].AsInt()) << "the server has what was won before";
}

INSTANTIATE_TEST_SUITE_P(EventFaultJourney, DamagedEventAnswers,
                         testing::Values(AnswerFault::Errors, AnswerFault::Rubbish, AnswerFault::WrongShape,
                                         AnswerFault::Slow),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

/// Devices on one account against a shared server, with every event running.
class EventServerJourney : public ServerJourney {
protected:
    EventServerJourney() {
        UseLoginFlow();
        server::Operator(serverFolder.Path()).SetRemoteValue("IAP_SHOP_CONTENT_MAIN", Json::Parse(ShopContent));
    }

    std::unique_ptr<DrivenGame> Device(const std::string& name, const std::string& clock) {
        return Launch(name, {"--clock", clock});
    }
    void ShareTheAccount() {
        Files::Copy(DataFolder() / "phone" / GamesSignIn::AccountFileName,
                    DataFolder() / "tablet" / GamesSignIn::AccountFileName);
    }
    /// The server holds the device's level, coins and lives, a prize that home pays after the level's sync included.
    void ExpectTheServerToHold(DrivenGame& game) {
        game.Do("wait 3");
        const Json state = game.State();
        const Json stored = MainStateIn(serverFolder.Path());
        EXPECT_EQ(stored["Score"].AsInt() + 1, state["level"]);
        EXPECT_EQ(stored["Coins"], state["coins"]);
        EXPECT_EQ(stored["Lives"], state["lives"]);
    }
};

TEST_F(EventServerJourney, AWeekOfEventsWithTheNetworkGoneInTheMiddleOfEachDayReachesTheServerOnce) {
    // Monday, Wednesday, Friday and Sunday, each with a level won offline between levels won online.
    const auto phone = Device("phone", "2027-01-04T09:00:00Z");
    phone->Do("skip 64");
    phone->Do("advance 1");
    for (int day = 0; day < 4; ++day) {
        SCOPED_TRACE(day);
        if (day > 0) phone->Do("away 172800");
        phone->Do("net off");
        const Json offline = phone->Do("advance 1");
        const auto progress = EventProgress(DataFolder() / "phone");
        phone->Do("net on");
        const Json online = phone->Do("advance 1");
        EXPECT_EQ(online["level"], offline["level"].AsInt() + 1);
        EXPECT_GE(online["coins"].AsInt(), offline["coins"].AsInt());
        ExpectNoneBack(progress, EventProgress(DataFolder() / "phone"));
        ExpectTheServerToHold(*phone);
    }
    EXPECT_THAT(phone->Errors(), Each(AnyOf(HasSubstr("etwork"), HasSubstr("Login failed"))))
        << "only what needs the network fails";
    const Json last = phone->State();
    const auto progress = EventProgress(DataFolder() / "phone");
    phone->Quit();

    // Another device on the account gets all of it, and no more.
    ShareTheAccount();
    const auto tablet = Device("tablet", "2027-01-10T10:00:00Z");
    tablet->Do("until home");
    tablet->Do("wait 5");
    const Json there = tablet->State();
    EXPECT_EQ(there["level"], last["level"]);
    EXPECT_EQ(there["coins"], last["coins"]);
    const auto tabletProgress = EventProgress(DataFolder() / "tablet");
    ExpectNoneBack(progress, tabletProgress);
    ExpectNoneBack(tabletProgress, progress);
    EXPECT_THAT(tablet->Errors(), IsEmpty());
}

/// The parameter is whether the player keeps the other device's progress.
class TwoDevicesWithEvents : public EventServerJourney, public testing::WithParamInterface<bool> {};

TEST_P(TwoDevicesWithEvents, BothPlayAndTheEventsEndUpAsThePlayerChoseAndPayOnce) {
    const bool keepsRemote = GetParam();
    const auto phone = Device("phone", Friday);
    phone->Do("skip 64");
    const int shared = phone->Do("advance 2")["level"].AsInt();
    phone->Do("wait 2");

    ShareTheAccount();
    auto tablet = Device("tablet", "2027-01-08T09:20:00Z");
    tablet->Do("until home");
    EXPECT_EQ(tablet->State()["level"], shared);
    const Json tabletWon = tablet->Do("advance 2");
    tablet->Do("wait 2");
    const auto tabletProgress = EventProgress(DataFolder() / "tablet");
    EXPECT_THAT(tablet->Errors(), IsEmpty());
    tablet->Quit();
    tablet.reset();

    // The phone hears that it is signed out when it next syncs, after a level.
    phone->Press("playButton");
    phone->Press("StartGame/playButton");
    phone->Do("until playing");
    phone->Do("play");
    const auto phoneProgress = EventProgress(DataFolder() / "phone");
    phone->Press("continueButton");
    // An advert may come first.
    for (int step = 0; step < 10 && !phone->Try("until SessionInvalidatedDialog/continueButton 3")["ok"].AsBool();
         ++step)
        phone->Try("tap closeButton");
    phone->Press("SessionInvalidatedDialog/continueButton");
    phone->Press(keepsRemote ? "chooseRemoteButton" : "chooseLocalButton");
    phone->Do("until home");
    phone->Do("wait 3");
    const Json chosen = phone->State();
    EXPECT_EQ(chosen["level"], keepsRemote ? shared + 2 : shared + 1);
    if (keepsRemote) EXPECT_EQ(chosen["coins"], tabletWon["coins"]) << "the tablet's coins, and nothing more";
    ExpectNoneBack(keepsRemote ? tabletProgress : phoneProgress, EventProgress(DataFolder() / "phone"));
    ExpectTheServerToHold(*phone);
    const Json phoneEnd = phone->State();
    phone->Quit();

    // The tablet sent all it played before it quit: it takes the progress that the phone kept, unasked.
    tablet = Device("tablet", "2027-01-08T10:00:00Z");
    tablet->Do("wait 5");
    const bool asked = tablet->Try("until chooseRemoteButton 1")["ok"].AsBool();
    EXPECT_FALSE(asked) << "the tablet, with nothing new, was asked which progress to keep";
    if (asked) tablet->Press("chooseRemoteButton");
    tablet->Do("until home");
    tablet->Do("wait 3");
    EXPECT_EQ(tablet->State()["level"], phoneEnd["level"]);
    EXPECT_EQ(tablet->State()["coins"], phoneEnd["coins"]);
}

INSTANTIATE_TEST_SUITE_P(EventFaultJourney, TwoDevicesWithEvents, testing::Bool());

} // namespace
} // namespace pitfold
