#include <gmock/gmock.h>

#include <ranges>
#include <set>

#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "server/Database.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// The sum of what several starts or ends pay, by source and item.
std::map<std::string, double> Sum(std::initializer_list<std::map<std::string, double>> parts) {
    std::map<std::string, double> sum;
    for (const auto& part : parts)
        for (const auto& [item, amount] : part)
            sum[item] += amount;
    return sum;
}

/// A Monday of an odd ISO week, two hours into the window of its chain of offers, the jungle's.
constexpr const char* Monday = "2025-06-16T10:00:00Z";
/// Back on the right clock, later on that Monday while the unlimited lives of the day's gift still run, and on the
/// next day.
constexpr const char* MondayAgain = "2025-06-16T10:20:00Z";
constexpr const char* Tuesday = "2025-06-17T11:00:00Z";
constexpr const char* AWeekOn = "2025-06-23T11:00:00Z";

/// The timers that a timed reward runs, as the player's state names them.
constexpr const char* Timers[] = {"UnlimitedLivesTimer", "UnlimitedBonusChronoTimer", "UnlimitedBonusLightningTimer",
                                  "SpecialItemX2Timer"};

/// The stock of lives.
constexpr int MaxLives = 5;

/// A week of the table: the starts on the right clock around the moved one, and what the first of them takes part in.
struct Week {
    /// The first start, which plays into the week's events; the start back on the right clock later that day, while
    /// the unlimited lives of the day's gift still run; the next day; and a start once the windows of that first day
    /// are over.
    const char* First;
    const char* Again;
    const char* NextDay;
    const char* Over;
    /// Remote values of every start, as `--remote` options.
    std::vector<std::string> Options = {};
    /// The first start founds a team of one, takes the team battle's lesson and enrols in the battle royale by hand
    /// before its levels, which win the run and its share of the pot, and claims what the rush's checkpoints and the
    /// battle's steps have reached after them; the next day and once the windows are over, the starts take what the
    /// ends of those events hand over. Without a team, the next day takes the flash duel's chests, and once the windows
    /// are over, the start opens the badges of the star tournament, the cooking party, the flash duel and the Sub Race,
    /// and takes what their ends hand over.
    bool Team = false;
    int Levels = 2;
    /// What those ends pay a player who never moved the clock.
    std::map<std::string, double> PaidAtTheEnds = {};
    /// The instances of the weekly events that the start once the windows are over joins: none is kept out by one
    /// that a moved clock began.
    std::vector<std::string> StartedOnceOver = {};
    /// The levels that the start once the windows are over plays for the solo race's climb, over by then with
    /// its chests waiting, whose result comes on the way home after a level, in its turn among the visit's popups.
    int LevelsForTheClimb = 0;
};

/// The cooking party's dishes at 1 and 3 hats, where the shipped table asks 20 and 40: the player swallows few of them.
constexpr const char* EarlyDishes =
    R"(SOLO_EVENT_PROGRESSION_REWARD_CONFIGURATIONS={"Configurations": [{"Checkpoints": [
    {"PointsRequired": 1, "Rewards": [{"id": "GC", "qty": 100}, {"id": "UnlimitedBonusLightning", "qty": 15}]},
    {"PointsRequired": 3, "Rewards": [{"id": "GC", "qty": 200}, {"id": "UnlimitedBonusLightning", "qty": 15},
                                      {"id": "UnlimitedBonusChrono", "qty": 15}]},
    {"PointsRequired": 80, "Rewards": [{"id": "GC", "qty": 500}, {"id": "Compass", "qty": 1}]}]}]})";

/// The cooking party's two dishes, which its badge hands over once they are reached, on any clock inside the party's
/// window or past it; the lightning and chrono that they pay run on from the timers' ends.
const std::map<std::string, double> TheDishes = {
    {"CookingParty coins", 300}, {"CookingParty lightning_unlimited", 30}, {"CookingParty chrono_unlimited", 15}};
const std::set<std::string> TheDishesMove = {"PlayerState.UnlimitedBonusChronoTimer",
                                             "PlayerState.UnlimitedBonusLightningTimer"};

/// The first flash duel's chest, and what a place among the star tournament's first ten pays.
const std::map<std::string, double> TheDuelsChest = {
    {"ZezevozUvav lives_unlimited", 15}, {"ZezevozUvav chrono_unlimited", 15}, {"ZezevozUvav lightning_unlimited", 15}};
const std::map<std::string, double> ThePlace = {
    {"star_tournament lives_unlimited", 30}, {"star_tournament chrono", 1}, {"star_tournament lightning", 1}};

/// The treasure hunt's steps with the doubled items in place of the unlimited lightning at the third, which the first
/// start reaches: an hour of them, as the hunt's later steps pay.
constexpr const char* EarlyDoubledItems = R"(SPECIAL_ITEMS_LADDER_INFOS={"ladder4Days": {"ladderSteps": [
    {"numberOfItemsToGet": 3, "rewardInfos": {"Type": "UnlimitedLives", "Quantity": 15}},
    {"numberOfItemsToGet": 5, "rewardInfos": {"Type": "Coin", "Quantity": 200}},
    {"numberOfItemsToGet": 10, "rewardInfos": {"Type": "SpecialItem_x2", "Quantity": 60}},
    {"numberOfItemsToGet": 500, "rewardInfos": {"Type": "Coin", "Quantity": 10000}}]},
  "ladder3Days": {"ladderSteps": [
    {"numberOfItemsToGet": 3, "rewardInfos": {"Type": "UnlimitedLives", "Quantity": 15}},
    {"numberOfItemsToGet": 5, "rewardInfos": {"Type": "Coin", "Quantity": 200}},
    {"numberOfItemsToGet": 10, "rewardInfos": {"Type": "SpecialItem_x2", "Quantity": 60}},
    {"numberOfItemsToGet": 500, "rewardInfos": {"Type": "Coin", "Quantity": 10000}}]}})";

/// The weekly offer, which the shipped values leave off, as a player's values may have it: from each Monday 08:00 for two
/// days, past level 45, its popup once a day. Its stamps are compared under each move; the offer comes to a start only
/// with a level won there, which no start after the first plays, so the moved start leaves them alone.
constexpr const char* WeeklyOffer =
    R"(TIMED_SPECIAL_OFFER_CONFIG={"Enabled": true, "LevelAppearance": 45, "StartDateAndDuration": "1_8_48",
    "WeekAppearance": "1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1",
    "WeekTheme": "1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_4_4_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1_2_1",
    "SpecialOfferPayerBaseLevel": 3, "SpecialOfferNonPayerBaseLevel": 1, "SpecialOfferAutoDisplayPopupHours": 24,
    "UserwiseEnabled": false})";

/// Nine levels win the first stage of the Sub Race, whose chest the levels claim, the first flash duel, whose chest
/// waits for the next day, two dishes of the cooking party, which wait past its end, and a place among the star
/// tournament's first ten, paid once its window is over. The weekly offer's popup shows in the first start, and the
/// treasure hunt's third step pays its doubled items.
const Week Mondays{.First = Monday,
                   .Again = MondayAgain,
                   .NextDay = Tuesday,
                   .Over = AWeekOn,
                   .Options = {"--remote", EarlyDishes, "--remote", WeeklyOffer, "--remote", EarlyDoubledItems},
                   .Levels = 9,
                   .PaidAtTheEnds = Sum({TheDuelsChest, TheDishes, ThePlace}),
                   .StartedOnceOver = {"StarTournament StarTournament_25-06-23_attempt_1"}};

/// A Friday of the same kind, in the window of the day's strike rush and battle royale, of the team battle that runs
/// to Monday, and of the week's team event. A team of one may take part in the battle, and the rush has five rivals,
/// so that the player's place in it pays at its end. Eight levels win the battle royale's seven rounds.
constexpr const char* Friday = "2027-01-08T09:00:00Z";
const Week Fridays{
    .First = Friday,
    .Again = "2027-01-08T09:40:00Z",
    .NextDay = "2027-01-09T11:00:00Z",
    .Over = "2027-01-11T09:00:00Z",
    .Options = {"--remote", "TEAM_BATTLE_MIN_TEAM_MEMBERS=1", "--remote", "STRIKE_RUSH_OPPONENTS_COUNT=5"},
    .Team = true,
    .Levels = 8,
    // The rush's place among five rivals, the team battle's place, the team event's chests, and the four chests that
    // the solo race's eight points reach, none of which the first start claims: they wait for the climb's end.
    .PaidAtTheEnds = {{"DrillUp chrono_unlimited", 15},
                      {"DrillUp compass", 1},
                      {"DrillUp lightning_unlimited", 15},
                      {"DrillUp lives_unlimited", 15},
                      {"StrikeRush coins", 1000},
                      {"StrikeRush compass", 1},
                      {"StrikeRush enlarge", 1},
                      {"StrikeRush freeze", 1},
                      {"StrikeRush magnet", 1},
                      {"TeamBattle compass", 2},
                      {"TeamGardening coins", 50},
                      {"TeamGardening enlarge", 3}},
    .LevelsForTheClimb = 4};

/// The names in the records of the events that a Friday's player takes part in, and a space.
constexpr const char* FridaysEvents[] = {"Strike Rush ", "RovidodiRov ", "TeamGardening ", "Team battle "};

/// The badges at home of the Monday's events whose ends pay, the board first, as a keen player opens them.
constexpr const char* EventBadges[] = {"StarTournamentButton", "SoloEventButton", "FlashEventButton",
                                       "ClassicRaceButton"};

/// Where a start between two on the right clock finds the device's clock.
struct Away {
    const char* Name;
    const char* Clock;
    /// What that start changes for good, of what `Standing` holds, each row saying why: an entry in an event whose
    /// window the wrong clock left, or a timer that ran out as that clock saw it. Left out of the comparison back on
    /// the right clock; the table's later checks hold what those changes may pay.
    std::set<std::string> NotYetKept = {};
    /// What that start pays when it takes what home offers there: the rewards of the day or week that its clock shows,
    /// each claimed once. Nothing of it is paid again on the right clock, and a day's gift claimed there takes the
    /// place of the one that the right clock's next day would pay.
    std::map<std::string, double> PaidThere = {};
    /// What those claims move on in `Standing`, as the same claims on the right clock would; the boosters that they
    /// pay are added to the inventory by the test.
    std::set<std::string> MovedThere = {};
    /// What the badges of the events hand over there, of what the ends pay: each taken once there, and not paid again
    /// at its end.
    std::map<std::string, double> TakenThere = {};
    /// What the start back on the right clock pays early, of what the ends pay, because the services, which run on
    /// the device's clock, ended it there: paid then, and not again at the end.
    std::map<std::string, double> PaidBack = {};
    const Week* Of = &Mondays;
};

/// The player's clock is theirs to move, and the local services run on it. A start with the clock moved, between two
/// starts on the right clock, must leave every reward tied to a day, a week or a window as it was: nothing paid again
/// on the right clock, and no claim or streak lost.
class ClockJourney : public EngineTest, public testing::WithParamInterface<Away> {
protected:
    void TearDown() override {
        if (Game) EXPECT_THAT(Game->Errors(), IsEmpty());
    }

    void Launch(const char* clock) {
        if (Game) {
            // Whatever the clock shows, what the game meets is what it expects: nothing it logs is an error.
            EXPECT_THAT(Game->Errors(), IsEmpty());
            Quit();
        }
        std::vector<std::string> options = GetParam().Of->Options;
        options.insert(options.end(), {"--clock", clock});
        Game.emplace(DataFolder(), std::move(options));
    }

    void Quit() {
        TakeRecords();
        Game->Quit();
        Game.reset();
    }

    /// Loses a level on its time, no unlimited lives running: the life that its start spent stays spent.
    void LoseALevel() {
        const int lives = Game->State()["lives"].AsInt();
        Game->Do("start");
        Game->Do("play pad 3");
        Game->Do("until lost 240");
        // Past the loss's pages by their back key.
        for (int press = 0; press < 10 && !Game->Try("until home 1")["ok"].AsBool(); ++press) Game->Do("key Escape");
        Game->Do("until home");
        ASSERT_TRUE(Game->CloseOthersUntil(""));
        ASSERT_EQ(Game->State()["lives"].AsInt(), lives - 1);
    }

    /// Takes the game's records since the last call: what was paid waits for `Paid`, and the events' start and end
    /// records are counted by instance for the whole run.
    void TakeRecords() {
        const Json answer = Game->Do("events");
        for (const Json& record : answer["events"].Items()) {
            const std::string name = record["name"].AsString();
            const std::string instance =
                record["data"]["event_name"].StringOr("") + " " + record["data"]["event_id"].StringOr("");
            if (name == "resource_flow") Flows.push_back(record["data"]);
            if (name == "live_ops_event_started") ++Starts[instance];
            if (name == "live_ops_event_ended") ++Ends[instance];
        }
    }

    /// What was paid since the last call, by source and item, whether the game still runs or has gone: a level's own,
    /// its coins, stars and the items that the hole swallows, is left out.
    std::map<std::string, double> Paid() {
        if (Game) TakeRecords();
        std::map<std::string, double> paid;
        for (const Json& flow : std::exchange(Flows, {})) {
            const std::string source = flow["item_type"].AsString();
            if (flow["flow_type"] != "Source" || source == "in-game" || source == "in-game_item") continue;
            paid[source + " " + flow["item_id"].AsString()] += flow["flow_amount"].AsDouble();
        }
        return paid;
    }

    /// Claims the chain's front slot while it is free; false once it is a paid one, or there is no chain.
    bool ClaimTheChainsFreeSlot() {
        if (!Game->Try("tap ChainOffersButton")["ok"].AsBool()) return false;
        Game->Do("wait 3");
        Game->Try("tap anchor0/slotButton");
        Game->Do("wait 3");
        const bool paid = Game->Try("tap closeStoreSheetButton")["ok"].AsBool();
        if (paid) {
            Game->Do("wait 1");
            Game->Try("tap okButton");
            Game->Do("wait 1");
        }
        Game->Try("tap closeButton");
        Game->Do("wait 2");
        return !paid;
    }

    /// As a keen player would: claims whatever a home visit offers, the day's gift from its button, since a visit
    /// opens one popup by itself, and the chain's free slots. Gives how many of those it claimed.
    int TakeWhatHomeOffers() {
        Game->Do("until home");
        Game->Do("wait 5");
        EXPECT_TRUE(Game->CloseOthersUntil(""));
        if (Game->Try("tap DailyRewardsButton")["ok"].AsBool()) {
            Game->ClaimTodaysDailyReward();
            EXPECT_TRUE(Game->CloseOthersUntil(""));
        }
        int slots = 0;
        while (slots < 4 && ClaimTheChainsFreeSlot()) {
            ++slots;
            EXPECT_TRUE(Game->CloseOthersUntil(""));
        }
        return slots;
    }

    /// Opens an event's page from its badge at home and takes what it hands over, as a keen player would: its claims,
    /// and the screens that they lead to, until home shows again.
    void ClaimFromTheBadge(const char* badge) {
        if (!Game->Try(fmt::format("tap {}", badge))["ok"].AsBool()) return;
        constexpr const char* WaysOn[] = {"claim", "continue", "close"};
        for (int step = 0, calm = 0; step < 30 && calm < 3; ++step) {
            Game->Do("wait 1");
            const Json ui = Game->Do("ui");
            if (ui["screens"].Items().empty()) {
                ++calm;
                continue;
            }
            calm = 0;
            const auto way = [&]() -> std::string {
                for (const char* word : WaysOn)
                    for (const Json& button : ui["buttons"].Items())
                        if (button.AsString().starts_with(word)) return button.AsString();
                return "";
            }();
            if (!way.empty()) Game->Try("tap " + way);
        }
    }

    /// Opens the flash duel's page from its badge and joins the next duel there, as its page offers once the last one
    /// is over and left.
    void JoinTheNextDuel() {
        if (!Game->Try("tap FlashEventButton")["ok"].AsBool()) return;
        Game->Try("until FlashEventProgression 5");
        Game->Do("wait 3");
        if (Game->Try("tap FlashEventProgression/joinButton")["ok"].AsBool()) Game->Do("wait 3");
        Game->Try("tap FlashEventProgression/closeButton");
        Game->Do("wait 2");
        EXPECT_TRUE(Game->CloseOthersUntil(""));
    }

    /// Opens the beginner pack's popup from its badge, which holds back its daily popup until the next day, and
    /// buys the no-ads pack with boosters in the shop with the test store: the unlimited chrono and lightning that it
    /// pays run for an hour.
    void SeeTheBeginnerPackAndBuyTheBoosters() {
        Game->Press("BeginnerOfferButton");
        Game->Do("until IAPBeginnerOffer");
        Game->Press("IAPBeginnerOffer/closeButton");
        Game->Do("wait 2");
        Game->Press("shopTab");
        Game->Do("wait 2");
        Game->Do("swipe 270 750 270 500");
        Game->Do("wait 1");
        Game->Press("Special/buyPackButton");
        Game->Press("storeBuyButton");
        Game->Do("until collectButton");
        Game->Press("collectButton");
        // The chest takes its claim once it has opened.
        Game->Do("until claimButton");
        Game->Do("wait 1");
        Game->Press("claimButton");
        Game->Do("wait 4");
        Game->Press("homeTab");
        EXPECT_TRUE(Game->CloseOthersUntil(""));
    }

    /// A player past the battle royale's level founds a team of one, "Garden", follows the team battle's lesson to its
    /// page, and enrols in the battle royale from its badge.
    void JoinTheTeamsEventsAndTheBattleRoyale() {
        // The home visit's lessons and offers come first, and a lesson holds the tabs while it shows.
        for (int step = 0; step < 8 && !Game->Try("until createButton 3")["ok"].AsBool(); ++step) {
            Game->CloseOthersUntil("");
            Game->Try("tap teamsTab");
        }
        Game->FoundTeam("Garden");
        Game->Do("until askOn");
        Game->Press("homeTab");
        for (int step = 0; step < 8 && !Game->Try("until startButton 1")["ok"].AsBool(); ++step) {
            Game->CloseOthersUntil("TeamBattleBadge");
            Game->Try("tap TeamBattleBadge");
        }
        Game->Press("startButton");
        Game->Press("continueButton");
        Game->Do("until TeamBattleMain");
        Game->Press("TeamBattleMain/closeButton");
        for (int step = 0; step < 8 && !Game->Try("until Battle Royale Onboarding 1")["ok"].AsBool(); ++step) {
            Game->CloseOthersUntil("BattleRoyaleBadge");
            Game->Try("tap BattleRoyaleBadge");
        }
        Game->Press("startButton");
        Game->Do("until Battle Royale Info");
        Game->Press("continueButton");
        Game->Do("until Battle Royale Matchmaking");
        Game->Do("wait 12");
        Game->Press("continueButton");
        Game->Do("until Battle Royale Main");
        Game->Do("wait 4");
        Game->Press("closeButton");
        EXPECT_TRUE(Game->CloseOthersUntil(""));
    }

    /// Where each reward tied to a window stands in the saved states: what is claimed or reached of the daily gift's
    /// week, the chain of offers, the treasure hunt, the season pass and each event's entry, and what the services
    /// count of the team's event and battle.
    Json Standing() {
        const std::pair<const char*, std::vector<std::string>> kept[] = {
            {"DailyRewardsState",
             {"CurrentDayToClaim", "LastDayClaimed", "ConsecutiveDaysClaimed", "CurrentWeek",
              "ClaimedRewardsStatusBySet"}},
            {"ChainOffersState", {"ChainOfferId", "StartDate", "CurrentSlotIndex", "NumberOfSlotsClaimed"}},
            {"LadderEventState",
             {"LadderEndDateTime", "LadderCurrentRewardIndex", "LadderCurrentItemsProgress",
              "TotalNumberOfSpecialItemsGetForThisLadder"}},
        };
        Json standing = Json::Object();
        // A timer counts by its end while it runs on the right clock: one over by then is lost to no one.
        const Json player = SavedState("PlayerState");
        // The boosters and lives that a gift or a chain's slot pays.
        standing.Set("PlayerState.BonusInventory", player["BonusInventory"]);
        // The lives, and the wait for the next one while the stock is short. The Monday's first start loses a level
        // before the unlimited lives of its events and gift, under which the levels after it spend no life and get
        // none back: the stock is short still, and waits, when the right clock comes back later that day.
        standing.Set("PlayerState.Lives", player["Lives"]);
        // A wait over by then gives its life once the unlimited lives end, as one that ended later would.
        const std::string nextLife = player["LivesTimer"].StringOr("");
        standing.Set("PlayerState.LivesTimer", player["Lives"].IntOr(MaxLives) == MaxLives ? Json("full")
                                               : nextLife > GetParam().Of->Again           ? Json(nextLife)
                                                                                           : Json("due"));
        // The Monday's first start runs the treasure hunt's doubled items too, from a step of the hunt.
        for (const char* timer : Timers) {
            const std::string end = player[timer].StringOr("");
            standing.Set(std::string("PlayerState.") + timer, end > GetParam().Of->Again ? Json(end) : Json("over"));
        }
        for (const auto& [state, fields] : kept) {
            const Json saved = SavedState(state);
            for (const std::string& field : fields)
                standing.Set(std::string(state) + "." + field, saved[field]);
        }
        // Each event's entry, as far as its end and what its end pays depend on it; the star tournament's week; the
        // offers' cooldowns.
        std::vector<std::pair<const char*, std::vector<std::string>>> entries = {
            {"FlashEventState",
             {"ButtonState.IsParticipating", "ButtonState.IsParticipatingInDuel", "ButtonState.Score",
              "LatestDuelState"}},
            {"ClassicRaceEventState",
             {"ButtonState.IsParticipating", "ButtonState.PlayerScore", "ButtonState._endTimeUtc"}},
            {"SoloEventState", {"State._isParticipating", "State.EndState", "LastFinishedEventFinalPosition"}},
            {"RaceSoloEventState", {"State.IsParticipating", "State.CurrentEntryState.EndState"}},
            {"StarTournamentState",
             {"CurrentStarTournament", "StarTournamentStartDate", "StarTournamentEndDate", "StarTournamentIsOver",
              "HasJoinedTournament", "CurrentGamesPlayedSinceTournamentOver"}},
            {"StoreState",
             {"LastTimeBeginnerOfferPopupShown", "TimedSpecialOffer", "HasNoAds", "PurchasedProducts", "IapHistory"}},
        };
        // The events that a Friday's player takes part in, as their entries stand.
        const bool team = GetParam().Of->Team;
        if (team)
            entries.insert(entries.end(),
                           {{"StrikeRushState",
                             {"CurrentStrikeRush.StartDate", "CurrentStrikeRush.IsEnrolled", "CurrentStrikeRush.Points",
                              "CurrentStrikeRush.MultiplierIndex", "CurrentStrikeRush.LeaderboardRewardsClaimed",
                              "CurrentStrikeRush.HasReportedEnd", "EventsPlayedCount"}},
                            {"BattleRoyaleState",
                             {"LastEnrollmentTime", "LastResult", "LastConsecutiveWins", "LastClaimedRewardTime",
                              "TotalEventsPlayed", "AttemptsToday", "EndRecordSent"}},
                            {"TeamEventState",
                             {"PlayerIsInTeamEvent", "CurrentTeamEventStartTimestamp", "IndividualRewardsClaimed",
                              "NumberOfTeamEventJoined", "NumberOfRewardsCollected", "RewardsClaimed",
                              "HasSentEndAnalyticsForThisEvent"}},
                            {"TeamBattleState", {"CurrentEventId", "EventsData"}}});
        for (const auto& [state, paths] : entries) {
            const Json saved = SavedState(state);
            for (const std::string& path : paths) {
                Json value = saved;
                for (const auto part : std::views::split(path, '.'))
                    value = Json(value[std::string_view(part.begin(), part.end())]);
                standing.Set(std::string(state) + "." + path, value);
            }
        }
        // The weekly offer's windows shown on a moved clock stay kept on the device, as they were set up there, for
        // that clock coming back: the window on the right clock is compared by the offer's own members.
        Json offer = standing["StoreState.TimedSpecialOffer"];
        offer.Remove("ShownWindows");
        standing.Set("StoreState.TimedSpecialOffer", offer);
        // Each popup shown so far: its count of the day, the reset that it counts from, and its last show. One that
        // has not had its turn yet may take it at any later start.
        const Json popups = SavedState("PopupManagerState");
        for (const auto& [popup, state] : popups["AutoPopupStates"].Members())
            if (state["ShowCounter"].IntOr(0) > 0) standing.Set("PopupManagerState." + popup, state);
        // The season: joined or not, its points, and each stage's free and premium reward as a digit of its state.
        const Json season = SavedState("SeasonPassState")["CurrentSeasonPass"];
        std::string stages;
        for (const Json& stage : season["Milestones"].Items())
            stages += fmt::format("{}{} ", stage["RewardPerPath"]["Free"]["CurrentState"].ToText(),
                                  stage["RewardPerPath"]["Premium"]["CurrentState"].ToText());
        standing.Set("SeasonPassState.CurrentSeasonPass", Json::Object({{"StartDate", season["StartDate"]},
                                                                        {"IsEnrolled", season["IsEnrolled"]},
                                                                        {"Points", season["Points"]},
                                                                        {"Stages", stages}}));
        if (!team) return standing;
        // The strike rush's checkpoints, each by its state.
        std::string checkpoints;
        const Json rush = SavedState("StrikeRushState")["CurrentStrikeRush"];
        for (const Json& checkpoint : rush["SoloMilestones"].Items())
            checkpoints += checkpoint["CurrentState"].ToText() + " ";
        standing.Set("StrikeRushState.CurrentStrikeRush.SoloMilestones", checkpoints);
        // What the services count of the team's event and battle, by event and player.
        server::Database db(DataFolder() / "services");
        for (const Json& row : db.Rows("SELECT start, player, points FROM team_event_points"))
            standing.Set(
                fmt::format("services.team_event_points {} {}", row["start"].ToText(), row["player"].AsString()),
                row["points"]);
        // A battle keeps its standings once it has ended; until then the services count each player's items as
        // their synced state has them.
        const std::vector<Json> synced = db.Rows("SELECT player, document FROM states WHERE key = 'TeamBattle'");
        for (const Json& row : db.Rows("SELECT id, window_start, standings FROM team_battles")) {
            standing.Set("services.team_battles " + row["window_start"].AsString(), row["standings"]);
            for (const Json& state : synced)
                standing.Set(
                    fmt::format("services.team_battle_items {} {}", row["id"].AsString(), state["player"].AsString()),
                    Json::Parse(state["document"]
                                    .AsString())["EventsData"][row["id"].AsString()]["CollectedItems"]["_current"]);
        }
        return standing;
    }

    /// The clock that the running start's events go by.
    DateTime Clock() { return DateTime::Parse(Game->Do("stats")["utc"].AsString()); }

    Json SavedState(const std::string& state) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
            if (entry.path().filename() == state + ".save") return Json::Parse(Files::Read(entry.path()));
        return {};
    }

    /// What the services keep of the chain's progress.
    Json StoredChainClaims() {
        server::Database db(DataFolder() / "services");
        return Json::Parse(
            db.Row("SELECT document FROM states WHERE key = ?", {std::string("ChainOffers")})["document"].StringOr(
                "null"))["NumberOfSlotsClaimed"];
    }

    std::optional<DrivenGame> Game;
    std::map<std::string, int> Starts;
    std::map<std::string, int> Ends;
    std::vector<Json> Flows;
};

/// The coins among what was paid.
int Coins(const std::map<std::string, double>& paid) {
    double coins = 0;
    for (const auto& [item, amount] : paid)
        if (item.ends_with(" coins")) coins += amount;
    return int(coins);
}

/// The inventory's name of each booster, by the end of its key among what was paid.
constexpr std::pair<const char*, const char*> Boosters[] = {
    {" chrono", "Chrono"},   {" lightning", "Lightning"}, {" compass", "Compass"},
    {" enlarge", "Enlarge"}, {" magnet", "Magnet"},       {" freeze", "TimeFreeze"},
};

/// The inventory with the boosters of `paid` added.
Json WithBoosters(Json inventory, const std::map<std::string, double>& paid) {
    for (const auto& [item, amount] : paid)
        for (const auto& [paidAs, name] : Boosters)
            if (item.ends_with(paidAs)) inventory.Set(name, inventory[name].IntOr(0) + int(amount));
    return inventory;
}

TEST_P(ClockJourney, AStartWithTheClockMovedPaysNothingAgainAndLosesNoClaim) {
    // Past level 60, with every event of the week open: the levels join them, and home pays the first day's gift and
    // the chain's free slots. On a Friday the player is in a team of one, and in a battle royale's run.
    const Away& away = GetParam();
    const Week& week = *away.Of;
    Launch(week.First);
    Game->Do("until playing");
    Game->Do("skip 59");
    Game->Do("until home");
    Game->Do("wait 5");
    ASSERT_TRUE(Game->CloseOthersUntil(""));
    // The Monday's player loses a level here, so that its lives are short for the rest of the day. A level lost
    // here on a Friday changes what the team's event pays at its end, which that week holds.
    if (!week.Team) ASSERT_NO_FATAL_FAILURE(LoseALevel());
    if (week.Team) JoinTheTeamsEventsAndTheBattleRoyale();
    Game->Do(fmt::format("advance {}", week.Levels));
    const int slots = TakeWhatHomeOffers();
    if (week.Team) {
        // What the rush's checkpoints and the battle's steps have reached so far.
        ClaimFromTheBadge("StrikeRushButton");
        ClaimFromTheBadge("TeamBattleBadge");
    }
    SeeTheBeginnerPackAndBuyTheBoosters();
    ASSERT_GT(slots, 0);
    const int coins = Game->State()["coins"].AsInt();
    const DateTime leftAt = Clock();
    Quit();
    const std::map<std::string, double> first = Paid();
    ASSERT_TRUE(first.contains("DailyRewards lives_unlimited")) << testing::PrintToString(first);
    ASSERT_TRUE(first.contains("ChainOffer_01 coins")) << testing::PrintToString(first);
    ASSERT_TRUE(first.contains("IAP UnlimitedBonus")) << testing::PrintToString(first);
    const Json standing = Standing();
    const std::map<std::string, int> startedFirst = Starts;
    if (!week.Team) ASSERT_LT(standing["PlayerState.Lives"].IntOr(MaxLives), MaxLives) << standing.Dump();
    if (&week == &Mondays) {
        ASSERT_NE(standing["StoreState.TimedSpecialOffer"]["DailyPopUpAutoOpenedTime"], "0001-01-01T00:00:00")
            << "the weekly offer's popup";
        ASSERT_NE(standing["PlayerState.SpecialItemX2Timer"], "over") << "the treasure hunt's doubled items";
    }
    if (week.Team) {
        // The run was won and its pot paid; the battle's items count at the services.
        ASSERT_TRUE(first.contains("BattleRoyale coins")) << testing::PrintToString(first);
        ASSERT_TRUE(std::ranges::any_of(standing.Members(), [](const JsonMember& member) {
            return member.Name.starts_with("services.team_battle_items ") && member.Value.IntOr(0) > 0;
        })) << standing.Dump();
    }

    // A start with the clock moved, that claims what home offers there, and without a team what the badges of the
    // events whose ends pay hand over there.
    Launch(away.Clock);
    TakeWhatHomeOffers();
    if (!week.Team)
        for (const char* badge : EventBadges)
            ClaimFromTheBadge(badge);
    const DateTime movedAt = Clock();
    Quit();
    const std::map<std::string, double> there = Paid();
    EXPECT_EQ(there, Sum({away.PaidThere, away.TakenThere})) << "with the clock moved";
    // There a timer that nothing granted anew runs no longer than it had left when the first start ended.
    const Json moved = SavedState("PlayerState");
    for (const char* timer : Timers) {
        const std::string field = std::string("PlayerState.") + timer;
        if (standing[field] == "over" || away.NotYetKept.contains(field) || away.MovedThere.contains(field)) continue;
        EXPECT_LE(DateTime::Parse(moved[timer].AsString()) - movedAt,
                  DateTime::Parse(standing[field].AsString()) - leftAt)
            << field << " with the clock moved";
    }

    // Back on the right clock, home offers nothing that was claimed, on either clock, and the saved states stand
    // where those claims left them.
    Launch(week.Again);
    EXPECT_EQ(TakeWhatHomeOffers(), 0);
    EXPECT_EQ(Game->State()["coins"].AsInt(), coins + Coins(there) + Coins(away.PaidBack));
    Quit();
    const std::map<std::string, double> again = Paid();
    EXPECT_EQ(again, away.PaidBack) << "back on the right clock";
    const Json back = Standing();
    for (const auto& [field, value] : standing.Members()) {
        if (away.NotYetKept.contains(field) || away.MovedThere.contains(field)) continue;
        EXPECT_EQ(back[field], field == "PlayerState.BonusInventory" ? WithBoosters(value, Sum({there, again})) : value)
            << field;
    }

    // The next day's gift is the second claim of the gift, unless the moved start made that claim.
    const bool giftThere = std::ranges::any_of(there, [](const auto& paid) { return paid.first.starts_with("Daily"); });
    Launch(week.NextDay);
    TakeWhatHomeOffers();
    ClaimFromTheBadge(week.Team ? "StrikeRushButton" : "FlashEventButton");
    // The Monday's duels run to the end of Tuesday: the first one's over, and its page offers the next stage.
    if (!week.Team) JoinTheNextDuel();
    Quit();
    if (!week.Team) {
        const Json entry = SavedState("FlashEventState")["LocalState"]["CurrentEntryState"];
        EXPECT_EQ(entry["_data"]["StartTimeUtc"]["SerializedValue"].StringOr(""), "2025-06-16T00:00:00.0000000Z")
            << entry.Dump();
        EXPECT_EQ(entry["CurrentDuelState"]["_data"]["StageIndex"].IntOr(-1), 1) << "the second duel of that window";
        EXPECT_EQ(entry["StageRewardsClaimedIndices"], Json::Parse("[0]")) << "the first chest, paid once";
    }
    const std::map<std::string, double> next = Paid();
    EXPECT_EQ(next.contains("DailyRewards coins") ? next.at("DailyRewards coins") : 0, giftThere ? 0 : 100)
        << "the second day's gift: " << testing::PrintToString(next);
    EXPECT_EQ(StoredChainClaims(), slots) << "the chain's claims";

    // Once the windows of the first day are over, a week on, or on the Monday for the team battle: each instance of
    // each event started once and ended at most once, whatever the clock showed in between.
    Launch(week.Over);
    Game->Do("until home");
    Game->Do("wait 5");
    EXPECT_TRUE(Game->CloseOthersUntil(""));
    if (week.Team) {
        ClaimFromTheBadge("TeamBattleBadge");
        ClaimFromTheBadge("TeamEventButton");
    } else {
        for (const char* badge : EventBadges)
            ClaimFromTheBadge(badge);
    }
    // What the levels for the climb pay of the new windows is left out.
    std::map<std::string, double> over = Paid();
    const auto takeTheClimbs = [&] {
        for (const auto& [item, amount] : Paid())
            if (item.starts_with("DrillUp ")) over[item] += amount;
    };
    for (int level = 0; level < week.LevelsForTheClimb; ++level) {
        Game->Do("advance 1");
        takeTheClimbs();
    }
    EXPECT_THAT(Game->Errors(), IsEmpty());
    Quit();
    if (week.LevelsForTheClimb > 0)
        takeTheClimbs();
    else
        over = Sum({over, Paid()});

    // Across every start, the moved one too, each reward was paid once: what a player who never moved the clock was
    // paid, and what the moved clock's own day or week offered there.
    std::map<std::string, double> owed = Sum({first, away.PaidThere, week.PaidAtTheEnds});
    if (!giftThere) owed["DailyRewards coins"] += 100;
    // The lives that the first start left missing come back on their timer, each once, on whichever clock.
    if (const double missing = MaxLives - standing["PlayerState.Lives"].IntOr(MaxLives) -
                               (away.PaidThere.contains("timer lives") ? away.PaidThere.at("timer lives") : 0);
        missing > 0)
        owed["timer lives"] += missing;
    EXPECT_EQ(Sum({first, there, again, next, over}), owed)
        << "the next day " << testing::PrintToString(next) << ", once over " << testing::PrintToString(over);
    for (const std::string& instance : week.StartedOnceOver)
        EXPECT_TRUE(Starts.contains(instance)) << instance << " never started";
    ASSERT_FALSE(Starts.empty());
    for (const auto& [instance, count] : Starts)
        EXPECT_EQ(count, 1) << "starts of " << instance;
    for (const auto& [instance, count] : Ends) {
        EXPECT_EQ(count, 1) << "ends of " << instance;
        EXPECT_TRUE(Starts.contains(instance)) << instance << " ended and never started";
    }
    // The Friday's events end by then whether or not home is visited after a level, which other events wait for to
    // show their end.
    if (week.Team)
        for (const auto& [instance, count] : startedFirst)
            if (std::ranges::any_of(FridaysEvents, [&](const char* event) { return instance.starts_with(event); }))
                EXPECT_TRUE(Ends.contains(instance)) << instance << " never ended";
}

INSTANTIATE_TEST_SUITE_P(
    ClockJourney, ClockJourney,
    testing::Values(
        // Each start takes the cooking party's dishes there, once reached, which its end would pay otherwise.
        Away{.Name = "NotMoved", .Clock = "2025-06-16T10:10:00Z", .MovedThere = TheDishesMove, .TakenThere = TheDishes},
        // The solo race of the day before is joined there, and taken back on the right clock, having paid nothing.
        // The week before had no chain for a player who never set the clock back: none is offered there. The
        // right clock's tournament, begun after this clock's day, is kept there and comes back as it was.
        Away{.Name = "BackADay", .Clock = "2025-06-15T10:00:00Z", .MovedThere = TheDishesMove, .TakenThere = TheDishes},
        Away{.Name = "BackAWeek", .Clock = "2025-06-09T10:00:00Z", .MovedThere = TheDishesMove, .TakenThere = TheDishes},
        // The Sub Race, timed out there, comes back as it was. That day's gift, the first of a streak that a year
        // broke, is the one claim of the gift until the right clock comes to that day, and that week's chain pays its
        // free slots there, after its popup. The boosters bought for an hour and the hunt's doubled items had run out
        // as that clock saw them when the gift's lives were granted there, a year on: back on the right clock they run
        // on to their ends, the boosters on by what the dishes and the duel's chest added there. The lost level's lives
        // come back there on their timer, that clock being a year on: the stock is full there and stays full on the
        // right clock, and no life comes back again later.
        // The flash duel, decided there against the rival's whole hour, pays its chest there, and the tournament,
        // over there, its place: neither pays again. The tournament's end stands with its pay; the duels' entry comes
        // back on the right clock as it was, with that chest paid, and its later duels to play. The tournament that
        // this clock began next, a year on, is set aside back on the right clock, which begins none again for the
        // window seen through, and the week on's at its start.
        Away{.Name = "AheadAYear",
             .Clock = "2026-06-16T10:00:00Z",
             .PaidThere = {{"ChainOffer_01 chrono", 1},
                           {"ChainOffer_01 coins", 200},
                           {"ChainOffer_01 enlarge", 1},
                           {"ChainOffer_01 lightning", 1},
                           {"DailyRewards lives_unlimited", 15},
                           {"timer lives", 2}},
             .MovedThere = {"DailyRewardsState.LastDayClaimed", "PlayerState.UnlimitedLivesTimer",
                            "PopupManagerState.ChainedOffers_Mandatory", "StarTournamentState.CurrentStarTournament",
                            "StarTournamentState.StarTournamentStartDate", "StarTournamentState.StarTournamentEndDate",
                            "StarTournamentState.HasJoinedTournament", "PlayerState.Lives", "PlayerState.LivesTimer",
                            "PlayerState.UnlimitedBonusChronoTimer", "PlayerState.UnlimitedBonusLightningTimer"},
             .TakenThere = Sum({TheDuelsChest, TheDishes, ThePlace})}),
    [](const testing::TestParamInfo<Away>& info) { return std::string(info.param.Name); });

// The day before has no rush and no team battle, and the Friday before a rush, a battle and a battle royale's window
// of its own, in which a player who never set the clock back took no part: neither replaces the rush, the battle or
// the run that the right clock's Friday holds, nor ends them.
INSTANTIATE_TEST_SUITE_P(
    Friday, ClockJourney,
    testing::Values(Away{.Name = "NotMoved", .Clock = "2027-01-08T09:30:00Z", .Of = &Fridays},
                    Away{.Name = "BackADay", .Clock = "2027-01-07T09:00:00Z", .Of = &Fridays},
                    Away{.Name = "BackAWeek", .Clock = "2027-01-01T09:00:00Z", .Of = &Fridays},
                    // The rush, the battle royale's run and the solo race's climb, ended
                    // there as past their windows, come back as they were. The services run on
                    // the player's clock: there they found the battle over, and kept its
                    // standings as final, and the team's event no longer theirs, so that its
                    // end record went out then, once. Back on the right clock the battle stays
                    // over on their word, and its places are paid early, once. The boosters
                    // bought run on to their ends, the chain's popup shows there, and the
                    // missing life comes back there on its timer, as on the Monday.
                    Away{.Name = "AheadAYear",
                         .Clock = "2028-01-07T09:00:00Z",
                         .NotYetKept = {"TeamEventState.HasSentEndAnalyticsForThisEvent", "TeamBattleState.EventsData",
                                        "services.team_battles 2027-01-08T08:00:00.0000000Z"},
                         .PaidThere = {{"ChainOffer_01 chrono", 1},
                                       {"ChainOffer_01 coins", 200},
                                       {"ChainOffer_01 enlarge", 1},
                                       {"ChainOffer_01 lightning", 1},
                                       {"DailyRewards lives_unlimited", 15},
                                       {"timer lives", 1}},
                         .MovedThere = {"DailyRewardsState.LastDayClaimed", "PlayerState.UnlimitedLivesTimer",
                                        "PopupManagerState.ChainedOffers_Mandatory", "PlayerState.Lives",
                                        "PlayerState.LivesTimer"},
                         .PaidBack = {{"TeamBattle compass", 2}},
                         .Of = &Fridays}),
    [](const testing::TestParamInfo<Away>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace pitfold
