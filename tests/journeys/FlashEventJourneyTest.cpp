#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "drive/driver/Driver.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

/// Inside the first of the week's two windows of the duels. The season pass, whose first season is shown around from
/// level 37 on, the cooking party, the battle royale, the team event and the team battle, whose buttons would take the
/// duels' place on the home screen, and the no-ads pack that a run offers at its first home visit are left out.
std::vector<std::string> At(const char* time) {
    // A home visit opens one popup by itself: the races and the tournament, whose popups come first, are kept out.
    return {"--clock",  time,
            "--remote", "SEASON_PASS_ENABLED=false",
            "--remote", "SOLO_EVENT_ENABLED=false",
            "--remote", "SPECIAL_NO_ADS_PACK_AUTOMATIC_OPENING=false",
            "--remote", "BATTLE_ROYALE_ENABLED=false",
            "--remote", "CLASSIC_RACE_ENABLED=false",
            "--remote", "RACE_SOLO_ENABLED=false",
            "--remote", "STAR_TOURNAMENT_ENABLED=false",
            "--remote", "TEAM_EVENT_ENABLED=false",
            "--remote", "TEAM_BATTLE_ENABLED=false",
            "--remote", "DAILY_REWARD_ENABLED=false"};
}

class FlashEventJourney : public EngineTest {
protected:
    static std::vector<std::string> Names(const Json& list) {
        std::vector<std::string> names;
        for (const Json& name : list.Items())
            names.push_back(name.AsString());
        return names;
    }
    static std::vector<std::string> Screens(DrivenGame& game) { return Names(game.Do("ui")["screens"]); }

    /// Closes whatever else shows, the other events' invitations and the questions on the way, until that screen does.
    static bool CloseOthersUntil(DrivenGame& game, const std::string& screen) {
        for (int step = 0; step < 16; ++step) {
            if (game.Try("until " + screen + " 3")["ok"].AsBool()) return true;
            if (!game.Try("tap disableButton")["ok"].AsBool()) game.Try("tap closeButton");
        }
        return false;
    }

    /// Past the end screen and the advertisements that may follow it.
    static void BackHome(DrivenGame& game) {
        for (int step = 0; step < 16; ++step) {
            if (game.Try("until home 3")["ok"].AsBool()) return;
            game.Try("tap closeButton");
        }
        FAIL() << "never came home";
    }

    static void WinLevel(DrivenGame& game) {
        game.Do("start");
        EXPECT_EQ(game.Do("play")["phase"].AsString(), "won");
        game.Press("continueButton");
        BackHome(game);
    }

    static void OpenDuels(DrivenGame& game) {
        ASSERT_TRUE(CloseOthersUntil(game, "FlashEventButton"));
        // The question about notifications waits for a home visit of its own, and may open over the button.
        if (game.Try("until NotificationsPopup 2")["ok"].AsBool()) game.Press("disableButton");
        game.Press("FlashEventButton");
        game.Do("until FlashEventProgression");
        game.Do("wait 3");
    }

    Json Saved(const std::string& state) const {
        const Files::Path folder = Files::ListFolders(DataFolder() / "Tarvo/SaveGame").at(0);
        return Json::Parse(Files::Read(folder / (state + ".save")));
    }

    /// The rival of the running duel, as its record keeps it.
    std::pair<std::string, std::string> Rival() const {
        const Json saved = Saved("PlayFabSocialEventsState");
        for (const Json& player : saved["EventsData"]["FlashEvent"]["PlayersData"].Items())
            if (player["id"].AsString().starts_with("Bot_"))
                return {player["Nickname"].AsString(), player["AvatarPicture"].AsString()};
        return {};
    }
    int ShownRivalScore() const { return Saved("FlashEventState")["ScreenState"]["BotScore"].AsInt(); }
    int DuelScore() const {
        return Saved("FlashEventState")["LocalState"]["CurrentEntryState"]["CurrentDuelState"]["PlayerScore"].AsInt();
    }
};

TEST_F(FlashEventJourney, InvitesAfterTheFirstLevelKeepsTheRivalThroughARestartAndPlaysThreeDuels) {
    std::pair<std::string, std::string> rival;
    int rivalScore = 0;
    {
        DrivenGame game(DataFolder(), At("2026-03-02T09:00:00Z"));
        game.Do("until playing");
        game.Do("skip 50");
        game.Do("until home");
        game.Do("wait 5");
        EXPECT_THAT(Screens(game), Not(Contains("Zezevoz Uvav Onboarding"))) << "no level was started yet";
        ASSERT_TRUE(CloseOthersUntil(game, "FlashEventButton"));
        WinLevel(game);
        ASSERT_TRUE(CloseOthersUntil(game, "Zezevoz Uvav Onboarding")) << "the first level of the session invites";
        game.Press("FlashEventOnboarding/joinButton");
        game.Press("okButton");
        game.Do("until FlashEventProgression");
        game.Do("wait 3");
        rival = Rival();
        ASSERT_FALSE(rival.first.empty());
        EXPECT_TRUE(game.ShowsText(rival.first));
        const std::vector<Json> starts = game.TakeEvents("live_ops_event_started");
        EXPECT_TRUE(std::ranges::any_of(starts, [](const Json& event) {
            return event["event_id"].AsString() == "pickaxe_duel_2026-03-02_stage_1";
        }));
        game.Press("FlashEventProgression/closeButton");

        game.Do("start");
        EXPECT_TRUE(game.ShowsText("10")) << "what a first-try win adds to the duel";
        EXPECT_EQ(game.Do("play")["phase"].AsString(), "won");
        game.Press("continueButton");
        BackHome(game);
        EXPECT_EQ(DuelScore(), 10);
        game.Do("away 1500");
        OpenDuels(game);
        // As the screen showed it, once the quit has written what was still to be saved.
        game.Quit();
        rivalScore = ShownRivalScore();
    }
    {
        // Some minutes later, between the rival's two sessions, when its score stands still.
        DrivenGame game(DataFolder(), At("2026-03-02T09:32:00Z"));
        game.Do("until home");
        OpenDuels(game);
        EXPECT_EQ(Rival(), rival) << "the same name and face";
        EXPECT_TRUE(game.ShowsText(rival.first));
        EXPECT_EQ(ShownRivalScore(), rivalScore) << "the same score at the same stage of its curve";
        game.Press("FlashEventProgression/closeButton");

        for (int duel = 1; duel <= 3; ++duel) {
            game.Do("away 3600");
            ASSERT_TRUE(CloseOthersUntil(game, "FlashEventProgression")) << "the result of duel " << duel;
            game.Do("wait 3");
            game.Press("FlashEventProgression/continueButton");
            game.Do("wait 2");
            if (duel == 3) break;
            game.Press("FlashEventProgression/joinButton");
            game.Do("wait 3");
            game.Press("FlashEventProgression/closeButton");
            WinLevel(game);
        }
        const Json entry = Saved("FlashEventState")["LocalState"]["CurrentEntryState"];
        EXPECT_EQ(entry["DuelEntriesCount"].AsInt(), 3);
        EXPECT_EQ(entry["PlayerDuelWinsCount"].AsInt() + entry["OpponentDuelWinsCount"].AsInt(), 3);
        EXPECT_THAT(game.Errors(), IsEmpty());
    }
}

TEST_F(FlashEventJourney, TheEndedDuelsAreLeftWithTheBackKeyByTheirOneWayOn) {
    DrivenGame game(DataFolder(), At("2026-03-02T09:00:00Z"));
    game.Do("until playing");
    game.Do("skip 50");
    game.Do("until home");
    game.Do("wait 5");
    ASSERT_TRUE(CloseOthersUntil(game, "FlashEventButton"));
    WinLevel(game);
    ASSERT_TRUE(CloseOthersUntil(game, "Zezevoz Uvav Onboarding"));
    game.Press("FlashEventOnboarding/joinButton");
    game.Press("okButton");
    game.Do("until FlashEventProgression");
    game.Do("wait 3");
    game.Press("FlashEventProgression/closeButton");
    WinLevel(game);

    // The window ends while the player is away: the screen that tells of it has no close button.
    game.Do("away 259200");
    ASSERT_TRUE(CloseOthersUntil(game, "FlashEventProgression"));
    game.Do("wait 3");
    EXPECT_FALSE(game.Try("until FlashEventProgression/closeButton 1")["ok"].AsBool());
    const auto showsDuels = [&game] {
        const std::vector<std::string> screens = Screens(game);
        return std::ranges::find(screens, "FlashEventProgression") != screens.end();
    };
    for (int press = 0; press < 6 && showsDuels(); ++press) {
        game.Do("key Escape");
        game.Do("wait 2");
    }
    EXPECT_THAT(Screens(game), Not(Contains("FlashEventProgression")));
    EXPECT_TRUE(game.Try("until playButton 10")["ok"].AsBool()) << game.Do("ui").Dump();
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(FlashEventJourney, ADuelWonWhileAwayOffersItsChestAfterTheGameHasStartedAgain) {
    DrivenGame game(DataFolder(), At("2026-03-02T09:00:00Z"));
    game.Do("until playing");
    game.Do("skip 50");
    game.Do("until home");
    game.Do("wait 5");
    // A keen player joins from the level's banner and outscores the rival within the hour.
    game.Do("advance 10");
    // The duel and the window end while the player is away, so long that the game starts again on coming back: the
    // result that the old home began to show goes with it, and the new one shows it with its chest to claim.
    game.Do("away 200000");
    ASSERT_TRUE(CloseOthersUntil(game, "FlashEventProgression/claimAllButton")) << game.Do("ui").Dump();
    game.Press("FlashEventProgression/claimAllButton");
    // The entry holds the claim while its chest shows; once the chest is taken, the entry of a window that is over
    // goes.
    game.Do("until ChestRewards/claimButton");
    game.Do("wait 1");
    const Json entry = Saved("FlashEventState")["LocalState"]["CurrentEntryState"];
    EXPECT_EQ(entry["PlayerDuelWinsCount"].AsInt(), 1);
    ASSERT_EQ(entry["StageRewardsClaimedIndices"].Size(), 1u);
    game.Press("ChestRewards/claimButton");
    game.Do("wait 3");
    // The first stage's chest: a quarter of an hour of unlimited lives, chrono and lightning.
    std::set<std::string> paid;
    for (const Json& flow : game.TakeEvents("resource_flow"))
        if (flow["item_type"].AsString() == "ZezevozUvav") paid.insert(flow["item_id"].AsString());
    EXPECT_EQ(paid, (std::set<std::string>{"lives_unlimited", "chrono_unlimited", "lightning_unlimited"}));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// While the player looks at what they opened, the duel ends: its result waits until that has closed.
struct OpenedByThePlayer {
    const char* button;
    const char* shows;
    const char* close;
};

class FlashEventResultJourney : public FlashEventJourney, public testing::WithParamInterface<OpenedByThePlayer> {};

TEST_P(FlashEventResultJourney, ADuelsResultWaitsForWhatThePlayerHasOpened) {
    const OpenedByThePlayer& opened = GetParam();
    DrivenGame game(DataFolder(), At("2026-03-02T09:00:00Z"));
    game.Do("until playing");
    // Far enough for the chain of offers, whose screen the player may open.
    game.Do("skip 60");
    game.Do("until home");
    game.Do("wait 5");
    ASSERT_TRUE(CloseOthersUntil(game, "FlashEventButton"));
    WinLevel(game);
    ASSERT_TRUE(CloseOthersUntil(game, "Zezevoz Uvav Onboarding"));
    game.Press("FlashEventOnboarding/joinButton");
    game.Press("okButton");
    game.Do("until FlashEventProgression");
    game.Do("wait 3");
    game.Press("FlashEventProgression/closeButton");

    ASSERT_TRUE(CloseOthersUntil(game, opened.button));
    game.Press(opened.button);
    game.Do(fmt::format("until {}", opened.shows));
    // The duel ends while it shows.
    game.Do("away 3600");
    game.Do("wait 5");
    EXPECT_THAT(Screens(game), Not(Contains("FlashEventProgression")));
    game.Press(opened.close);
    for (int step = 0; step < 4 && !game.Try("until FlashEventProgression 2")["ok"].AsBool(); ++step)
        game.Try("tap closeButton");
    EXPECT_THAT(Screens(game), Contains("FlashEventProgression")) << "the result, once it has closed";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

// A screen that the screen manager places, and one of the game scene's older popups, which it does not.
INSTANTIATE_TEST_SUITE_P(Opened, FlashEventResultJourney,
                         testing::Values(OpenedByThePlayer{"ChainOffersButton", "slotButton", "closeButton"},
                                         OpenedByThePlayer{"settingsButton", "Settings", "Settings/closeButton"}),
                         [](const auto& opened) { return std::string(opened.param.button); });

TEST(FlashEventInvitationJourney, AnInvitationAskedForBeforeAJoinDoesNotOpenAfterIt) {
    const TempFolder folder;
    std::vector<JsonMember> off;
    for (const char* feature : {"SEASON_PASS", "SOLO_EVENT", "BATTLE_ROYALE", "CLASSIC_RACE", "RACE_SOLO",
                                "STAR_TOURNAMENT", "TEAM_EVENT", "TEAM_BATTLE", "DAILY_REWARD"})
        off.push_back({std::string(feature) + "_ENABLED", Json(false)});
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2026, 3, 2, 9), .RemoteValues = off});
    const auto run = [&](const std::string& command) { return driver.Execute(command)["ok"].AsBool(); };
    for (const char* command : {"until playing", "skip 50", "until home", "wait 5", "advance 2"})
        ASSERT_TRUE(run(command)) << command;
    // The first level of the session invites, and a keen player joins from the invitation.
    ASSERT_TRUE(run("wait 3"));
    ASSERT_TRUE(FlashEventManager::Instance()->IsParticipating());

    // A second request for the invitation, made before the join, as a restarted pass of the home checks keeps it.
    const Task<bool> shown = FlashEventManager::ShowOnboarding();
    ASSERT_TRUE(run("wait 2"));
    EXPECT_TRUE(shown.IsDone() && !shown.Result()) << "the invitation declines: its Join would lead nowhere";
    EXPECT_FALSE(run("until FlashEventOnboarding 1"));
}

} // namespace
} // namespace pitfold
