#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "game/backend/RunningGame.h"
#include "game/config/IGameManager.h"
#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/meta/social/teamevent/TeamEventViews.h"
#include "game/ui/screens/HomeHold.h"
#include "game/ui/screens/UIManager.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

/// How long Play may take to come back once the screen over home has gone.
constexpr const char* PlayBack = "until playButton 10";

/// The game in this process, worked as a player would, so that a test can reach the features' own objects.
class Hands {
public:
    explicit Hands(Driver& driver) : _driver(driver) {}

    Json Do(const std::string& command) {
        Json answer = _driver.Execute(command);
        if (!answer["ok"].AsBool()) throw std::runtime_error(command + ": " + answer.Dump());
        return answer;
    }
    bool Try(const std::string& command) { return _driver.Execute(command)["ok"].AsBool(); }
    void Press(const std::string& button) {
        Do("until " + button);
        Do("wait 0.4");
        Do("tap " + button);
    }
    bool Shows(std::string_view screen) {
        return std::ranges::any_of(Do("ui")["screens"].Items(),
                                   [&](const Json& shown) { return shown.AsString() == screen; });
    }
    bool HasButton(std::string_view button) {
        return std::ranges::any_of(Do("ui")["buttons"].Items(),
                                   [&](const Json& shown) { return shown.AsString() == button; });
    }
    /// Closes whatever the home visit opens by itself, until Play has shown twice in a row.
    void Settle() {
        for (int step = 0, calm = 0; step < 20 && calm < 2; ++step) {
            Do("wait 1");
            if (Try("tap DailyRewardsPanel/closeButton") || Try("tap day1") || Try("tap disableButton") ||
                Try("tap closeButton"))
                calm = 0;
            else if (HasButton("playButton"))
                ++calm;
        }
    }
    std::vector<std::string> Errors() { return FromJson<std::vector<std::string>>(Do("errors")["errors"]); }

private:
    Driver& _driver;
};

/// One way out of a screen over home, as the player or the game takes it.
struct WayOut {
    const char* Name;
    std::function<void(Hands&)> Leave;
};

WayOut Command(const char* name, std::string command) {
    return {name, [command](Hands& hands) { hands.Do(command); }};
}

/// The other events are kept out of the way, so that only the team event's page comes over home.
std::vector<JsonMember> OnlyTheTeamEvent() {
    return {{"STRIKE_RUSH_ENABLED", Json(false)},
            {"STAR_TOURNAMENT_ENABLED", Json(false)},
            {"CLASSIC_RACE_ENABLED", Json(false)},
            {"SEASON_PASS_ENABLED", Json(false)},
            {"IS_ENABLED", Json(false)}};
}

/// A player of level 25 founds a team on a Friday, and so takes part in the week's team event, which runs until Sunday.
void JoinTheTeamEvent(Hands& hands) {
    hands.Do("skip 25");
    hands.Settle();
    hands.Press("teamsTab");
    hands.Press("createButton");
    hands.Do("tap TeamCreate/name");
    hands.Do("type Garden");
    hands.Do("tap TeamCreate/createButton");
    hands.Do("until askOn");
    hands.Do("tap homeTab");
    hands.Do(PlayBack);
    hands.Do("until TeamEventButton");
    hands.Settle();
}

/// The end check planned an automatic claim for the home visit, and the visit starts over: the claim's page opens
/// by itself and holds home. By then the backend tells of a new event that runs, so the page shows its close button
/// and no Continue.
void OpenTheAutomaticClaim(Hands& hands) {
    const std::shared_ptr<TeamEventManager> manager = TeamEventManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(TeamEventManager::State().PlayerIsInTeamEvent);
    manager->AutomaticallyClaimRewardsDuringHomeLoop = true;
    IGameManager::Instance()->StartHomeAnimations();
    hands.Do("until TeamEventUI 10");
    hands.Do("wait 2");
    ASSERT_TRUE(manager->IsHomeAnimationsLockEnabled());
    ASSERT_TRUE(hands.HasButton("closeButton"));
    ASSERT_FALSE(hands.HasButton("continue"));
    ASSERT_FALSE(hands.HasButton("playButton")) << "home waits for the page";
}

TEST(HomeHoldJourney, EveryWayOutOfTheTeamEventsAutomaticClaimGivesPlayBack) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(),
                   .Size = {720, 1280},
                   .SizeGiven = true,
                   .Clock = DateTime::Utc(2027, 1, 1, 9),
                   .Seed = 1,
                   .RemoteValues = OnlyTheTeamEvent()});
    Hands hands(driver);
    JoinTheTeamEvent(hands);

    // The screen goes last: the scene has no other.
    const WayOut waysOut[] = {
        Command("its close button", "tap TeamEventUI/closeButton"),
        Command("Escape", "key Escape"),
        Command("the pad's B", "key PadB"),
        {"another scene",
         [](Hands& hands) {
             const Ref<UIManager> before = UIManager::Instance();
             RunningGame::HardReload();
             for (int second = 0; second < 60 && (UIManager::Instance() == before || !hands.Try("until home 1"));
                  ++second)
                 hands.Do("wait 1");
             ASSERT_NE(UIManager::Instance(), before) << "the game scene was not built again";
         }},
        {"the screen destroyed", [](Hands&) { TeamEventUI::Instance()->GetNode()->Destroy(); }},
    };
    for (const WayOut& way : waysOut) {
        SCOPED_TRACE(way.Name);
        OpenTheAutomaticClaim(hands);
        way.Leave(hands);
        EXPECT_TRUE(hands.Try(PlayBack)) << hands.Do("ui").Dump();
        EXPECT_FALSE(HomeHold::IsAnyHeld()) << testing::PrintToString(HomeHold::HeldNames());
        // The footer is free again: its tabs turn the pages.
        hands.Do("tap ranksTab");
        hands.Do("wait 1");
        hands.Do("tap homeTab");
        hands.Do(PlayBack);
        hands.Settle();
    }
    EXPECT_THAT(hands.Errors(), IsEmpty());
}

} // namespace
} // namespace pitfold
