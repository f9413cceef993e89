#include <gmock/gmock.h>

#include "core/async/Wait.h"
#include "core/object/Lifespan.h"
#include "drive/driver/Driver.h"
#include "game/backend/RunningGame.h"
#include "game/config/HeldRewardList.h"
#include "game/config/IGameManager.h"
#include "game/config/RewardType.h"
#include "game/config/Rewards.h"
#include "game/levelplay/bonus/GameBonus.h"
#include "game/levelplay/bonus/MetaBonus.h"
#include "game/meta/offers/noads/UIAdsChoicePopups.h"
#include "game/meta/offers/timedoffer/UIIAPTimedSpecialOffer.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/commands/SeasonPassTutorialSteps.h"
#include "game/meta/seasonpass/model/BasePassReward.h"
#include "game/meta/seasonpass/ui/UISeasonPassPopups.h"
#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/meta/social/teamevent/TeamEventViews.h"
#include "game/meta/startournament/StarTournamentLeaderboard.h"
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/meta/startournament/StarTournamentServices.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushTimer.h"
#include "game/rateus/RateUsManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/StoreState.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/home/leaderboard/UILastSeasonResult.h"
#include "game/ui/notifications/UINotificationsPopup.h"
#include "game/ui/screens/HomeHold.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIPopupBase.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/ui/widgets/onboarding/OnboardingConstants.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"
#include "game/updateprompt/UpdatePromptController.h"
#include "server/Operator.h"
#include "support/DrivenGame.h"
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
            if (Try("tap DailyRewardsPanel/closeButton") || ClaimTodaysGift() || Try("tap disableButton") ||
                Try("tap closeButton") || Try("tap ChestRewards/claimButton") ||
                Try("tap StarTournamentLeaderboard/claimButton") || Try("tap StarTournamentLeaderboard/continueButton"))
                calm = 0;
            else if (HasButton("playButton"))
                ++calm;
        }
    }
    std::vector<std::string> Errors() { return FromJson<std::vector<std::string>>(Do("errors")["errors"]); }
    /// The week's gifts, open by themselves with no close button until today's is taken: only the day on offer takes
    /// a tap.
    bool ClaimTodaysGift() {
        if (!Shows("DailyRewardsPanel")) return false;
        for (int day = 1; day <= 7 && !Try("until DailyRewardsPanel/closeButton 0.5"); ++day)
            if (Try(fmt::format("tap day{}", day))) Do("wait 0.5");
        return true;
    }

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

/// The game starts over, as after a long time away, and builds its scene again: what showed over home goes with the
/// old one.
void StartOver(Hands& hands) {
    const Ref<UIManager> before = UIManager::Instance();
    RunningGame::HardReload();
    for (int second = 0; second < 60 && (UIManager::Instance() == before || !hands.Try("until home 1")); ++second)
        hands.Do("wait 1");
    ASSERT_NE(UIManager::Instance(), before) << "the game scene was not built again";
}

/// The node of what shows by that name, or by that screen id, as the driver lists it.
Ref<Node> ShownNode(std::string_view name) {
    std::vector<Ref<Component>> shown;
    for (const Ref<IPopup>& popup : Node::FindAll<IPopup>())
        shown.push_back(popup.As<Component>());
    for (const Ref<UIChestReward>& chest : Node::FindAll<UIChestReward>())
        shown.push_back(chest);
    for (const Ref<OnboardingPopup>& lesson : Node::FindAll<OnboardingPopup>())
        shown.push_back(lesson);
    for (const Ref<UILastSeasonResult>& result : Node::FindAll<UILastSeasonResult>())
        shown.push_back(result);
    for (const Ref<Component>& screen : shown) {
        const std::string node = screen->NodeName().substr(0, screen->NodeName().find("(Clone)"));
        const Ref<UIScreenBase> withId = screen.As<UIScreenBase>();
        if (node == name || (withId && withId->ID() == name)) return screen->GetNode();
    }
    return {};
}

/// The other events are kept out of the way, so that only the team event's page comes over home.
std::vector<JsonMember> OnlyTheTeamEvent() {
    return {{"STRIKE_RUSH_ENABLED", Json(false)},
            {"STAR_TOURNAMENT_ENABLED", Json(false)},
            {"CLASSIC_RACE_ENABLED", Json(false)},
            {"SEASON_PASS_ENABLED", Json(false)},
            {"IS_ENABLED", Json(false)}};
}

/// The player founds a team from its page, and comes home.
void FoundATeam(Hands& hands) {
    hands.Press("teamsTab");
    hands.Press("createButton");
    hands.Do("tap TeamCreate/name");
    hands.Do("type Garden");
    hands.Do("tap TeamCreate/createButton");
    hands.Do("until askOn");
    hands.Do("tap homeTab");
    hands.Do(PlayBack);
}

/// A player of level 25 founds a team on a Friday, and so takes part in the week's team event, which runs until Sunday.
void JoinTheTeamEvent(Hands& hands) {
    hands.Do("skip 25");
    hands.Settle();
    FoundATeam(hands);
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
        {"another scene", StartOver},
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

TEST(HomeHoldJourney, TheTeamEventsAutomaticClaimAfterItsEndIsTakenWithTheBackKeyAndGivesPlayBack) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(),
                   .Clock = DateTime::Utc(2027, 1, 1, 9),
                   .Seed = 1,
                   .RemoteValues = OnlyTheTeamEvent()});
    Hands hands(driver);
    JoinTheTeamEvent(hands);
    // A few flowers brought, and then the weekend over: the event has ended with the player's own reward to take.
    hands.Do("advance 3");
    hands.Settle();
    ASSERT_GT(TeamEventManager::Instance()->GetPlayerTeamEventScore(), 0);
    hands.Do("away 144000");
    hands.Settle();
    const std::shared_ptr<TeamEventManager> manager = TeamEventManager::Instance();
    ASSERT_TRUE(manager && manager->IsTeamEventOver());
    ASSERT_TRUE(manager->HasRewardsToClaim());

    manager->AutomaticallyClaimRewardsDuringHomeLoop = true;
    IGameManager::Instance()->StartHomeAnimations();
    hands.Do("until TeamEventUI 10");
    hands.Do("wait 2");
    EXPECT_FALSE(hands.HasButton("closeButton")) << "the claims take its place";
    // Each press takes the one way on, the claim or the chest's collection, until the claim is over.
    std::set<std::string> seen;
    for (int press = 0; press < 12; ++press) {
        const Json ui = hands.Do("ui");
        const std::vector<std::string> screens = FromJson<std::vector<std::string>>(ui["screens"]);
        if (std::ranges::find(screens, "TeamEventUI") == screens.end() &&
            std::ranges::find(screens, "ChestRewards") == screens.end())
            break;
        seen.insert(screens.begin(), screens.end());
        ASSERT_TRUE(manager->IsHomeAnimationsLockEnabled()) << "let go before the claim was over, at press " << press;
        hands.Do("key Escape");
        hands.Do("wait 2");
    }
    EXPECT_FALSE(HomeHold::IsAnyHeld());
    EXPECT_FALSE(manager->HasRewardsToClaim()) << "the claim was taken";
    // Home goes on with its checks, and what else they open is answered.
    hands.Settle();
    EXPECT_TRUE(hands.Try(PlayBack)) << hands.Do("ui").Dump();
    EXPECT_THAT(seen, testing::IsSupersetOf({"TeamEventUI", "ChestRewards"}));
    EXPECT_THAT(hands.Errors(), IsEmpty());
}

/// What keeps a screen's hold over home: its opening, and what the game waits on while it shows.
struct Kept {
    Kept(Owner one) : Owners{one} {}
    Kept(std::vector<Owner> all) : Owners(std::move(all)) {}
    std::vector<Owner> Owners;
};

Task<> EndWhenDone(Task<> running, std::shared_ptr<Lifespan> span) {
    try {
        co_await running;
    } catch (const TaskCancelled&) {
        // What went with its scene ends as well as what was done.
    }
    span->End();
}

/// Lasts while the work runs, as the game's own wait for a screen that it showed.
Owner WhileRunning(Task<> running) {
    const auto span = std::make_shared<Lifespan>();
    span->Begin();
    const Owner kept = span->Current();
    EndWhenDone(std::move(running), span);
    return kept;
}

/// A screen that home, or a feature at home, opens by itself, and the buttons that a finger leaves it by.
struct OverHome {
    const char* Name;
    /// Opens it, and hands out what keeps its opening.
    std::function<Kept(Hands&)> Open;
    /// Each is tapped if it can be, and the last must be.
    std::vector<std::string> WayOutButtons;
};

/// A popup of the game scene, by the name of its node.
Ref<UIPopupBase> FindPopup(const std::string& name) {
    for (const Ref<UIPopupBase>& popup : UIManager::Instance()->GetAllInChildren<UIPopupBase>(Search::IncludeInactive))
        if (popup->NodeName() == name) return popup;
    throw std::runtime_error("no popup " + name);
}

Owner OpenPopup(const std::string& name) {
    const Ref<UIPopupBase> popup = FindPopup(name);
    popup->Open();
    return popup->WhileOpen();
}

/// A screen of the directory, and the screens' own wait for its close, on which a feature that opened it waits.
Kept KeptOpen(const Ref<UIScreenBase>& screen) {
    return std::vector<Owner>{screen->WhileOpen(), WhileRunning(UIProxy::WaitForScreenToCloseAsync(screen))};
}

/// A screen of the directory, by its id, with what its feature hands it.
std::function<Kept(Hands&)> ScreenById(std::string id, ScreenParameters parameters = {}) {
    return [id, parameters](Hands& hands) -> Kept {
        const Task<Ref<UIScreenBase>> opening = UIProxy::OpenScreenByIdAsync(id, parameters);
        for (int second = 0; second < 10 && !opening.IsDone(); ++second)
            hands.Do("wait 1");
        const Ref<UIScreenBase> screen = opening.Result();
        if (!screen) throw std::runtime_error("no screen " + id);
        return KeptOpen(screen);
    };
}

/// A screen that its feature opens with a view of its own, as its badge does.
std::function<Kept(Hands&)> ScreenFromBadge(std::string badge, std::string screen) {
    return [badge, screen](Hands& hands) -> Kept {
        hands.Do("tap " + badge);
        hands.Do("until " + screen + " 10");
        const Ref<UIScreenBase> open = UIProxy::GetOpenScreen<UIScreenBase>();
        if (!open) throw std::runtime_error("no screen from " + badge);
        return KeptOpen(open);
    };
}

/// The team battle's main screen, through its walk-through the first time.
Kept OpenTheTeamBattle(Hands& hands) {
    for (int step = 0; step < 8 && !hands.Shows("TeamBattleMain"); ++step) {
        if (!hands.Try("tap startButton") && !hands.Try("tap continueButton")) hands.Try("tap TeamBattleBadge");
        hands.Do("wait 1");
    }
    hands.Do("until TeamBattleMain 10");
    const Ref<UIScreenBase> open = UIProxy::GetOpenScreen<UIScreenBase>();
    if (!open) throw std::runtime_error("no team battle");
    return KeptOpen(open);
}

/// A popup that its feature shows as the home visit does by itself, through the same call: held while that call
/// runs, which is what the home checks wait on, and while the popup is open.
template <class Show>
std::function<Kept(Hands&)> ShownByItsFeature(std::string popup, Show show) {
    return [popup, show](Hands&) -> Kept {
        Task<> showing = show();
        return std::vector<Owner>{WhileRunning(std::move(showing)), FindPopup(popup)->WhileOpen()};
    };
}

/// The rewards of a claim, as the solo race's chest shows them: it holds home until what follows it has begun.
Owner ShowChest(Hands&) {
    const auto step = std::make_shared<Lifespan>();
    step->Begin();
    UIManager::Instance()->ChestRewards->Show(ChestType::NONE, {{.Type = RewardType::Coin, .Quantity = 20}}, "",
                                              [step] { step->End(); });
    return step->Current();
}

/// Starts something that ends in a callback, as home's checks do, and gives that end as a task: the callback dropped
/// unrun, as with what it belonged to, cancels the task.
Task<> Played(const std::function<void(Action end)>& play) {
    const CompletionSource<> ended;
    play([ended] { ended.SetResult(); });
    return ended.GetTask();
}

/// Lasts while it shows: a lesson, or a panel of a page, that no opening of its own keeps.
Task<> WaitWhileShown(Ref<Component> shown) {
    co_await WaitUntil([shown] { return !shown || !shown->IsActiveAndEnabled(); });
}

Owner WhileShown(Ref<Component> shown) {
    return WhileRunning(WaitWhileShown(std::move(shown)));
}

/// What Play opens at home: the question about ads, asked once when interstitials are first due (asked again each time
/// here), or else the level's start popup.
std::function<Kept(Hands&)> PressPlay(bool askAboutAds) {
    return [askAboutAds](Hands& hands) -> Kept {
        PfdSaveGame::Get<StoreState>().HasShownAdsChoicePopup = !askAboutAds;
        hands.Do(PlayBack);
        hands.Do("tap playButton");
        const char* screen = askAboutAds ? UIAdsChoicePopup::SceneName : "StartGame";
        hands.Do(fmt::format("until {} 10", screen));
        return ShownNode(screen)->Get<UIPopupBase>()->WhileOpen();
    };
}

/// The notice that the hole's power has come, as home's onboarding step shows it.
Kept ShowTheHolePower(Hands&) {
    return WhileRunning(Played([](Action end) { UIManager::Instance()->Home->ShowSBHActivated(std::move(end)); }));
}

/// The lesson of a booster that a won level unlocks, as home shows it, with the chest of its gift after it.
Kept UnlockABooster(Hands&) {
    const std::vector<Ref<GameBonus>> boosters = IGameManager::Instance()->MetaBonus->AllBonuses();
    if (boosters.empty()) throw std::runtime_error("no boosters");
    const Ref<GameBonus> booster = boosters.front();
    return WhileRunning(
        Played([booster](Action end) { UIManager::Instance()->Home->OpenUnlockBonusPopup(booster, std::move(end)); }));
}

/// A lesson of the footer, which points at a tab and leads to its page, as home's onboarding step shows it.
std::function<Kept(Hands&)> FootersLesson(Task<bool> (UIFooter::*lesson)()) {
    return [lesson](Hands& hands) -> Kept {
        Task<bool> shown = (*UIManager::Instance()->Footer.*lesson)();
        hands.Do("wait 1");
        const std::vector<Ref<OnboardingPopup>> lessons = Node::FindAll<OnboardingPopup>();
        if (lessons.empty()) throw std::runtime_error("no lesson");
        return std::vector<Owner>{WhileRunning([](Task<bool> shown) -> Task<> { co_await shown; }(std::move(shown))),
                                  WhileShown(lessons.front())};
    };
}

/// Answers what the same visit opened over the screen, as the player would before they can reach it.
void CloseWhatIsOver(Hands& hands, const std::string& screen) {
    for (int step = 0; step < 6; ++step) {
        std::vector<std::string> over = FromJson<std::vector<std::string>>(hands.Do("ui")["screens"]);
        std::erase(over, screen);
        // A screen of the directory is listed by its node's name too.
        if (const Ref<Node> own = ShownNode(screen))
            std::erase(over, own->Name().substr(0, own->Name().find("(Clone)")));
        if (over.empty()) return;
        if (!std::ranges::any_of(over,
                                 [&](const std::string& name) { return hands.Try("tap " + name + "/closeButton"); }))
            hands.Try("tap disableButton");
        hands.Do("wait 1");
    }
}

/// So long away, the game starts over, and builds its scene again.
void AwayUntilItStartsOver(Hands& hands, int seconds) {
    const Ref<UIManager> before = UIManager::Instance();
    hands.Do(fmt::format("away {}", seconds));
    for (int second = 0; second < 60 && UIManager::Instance() == before; ++second)
        hands.Do("wait 1");
}

/// The week's gifts on the next day, when they open by themselves with a gift to take and no close button yet.
Owner OpenTomorrowsGift(Hands& hands) {
    // The gifts open by themselves over the new scene's home.
    AwayUntilItStartsOver(hands, 90000);
    if (!hands.Try("until DailyRewardsPanel 10")) return OpenPopup("DailyRewardsPanel");
    return FindPopup("DailyRewardsPanel")->WhileOpen();
}

/// Leaves by the key, pressed again while the screen still shows: a page with no way out but its claim takes the
/// claim first.
std::function<void(Hands&)> PressUntilGone(const char* key, const char* screen) {
    return [key, screen = std::string(screen)](Hands& hands) {
        for (int press = 0; press < 4 && (hands.Shows(screen) || hands.HasButton(screen + "/claimButton")); ++press) {
            hands.Do(std::string("key ") + key);
            hands.Do("wait 1.5");
        }
    };
}

/// A popup that its feature opens with the press of its badge, as the home visit does by itself.
std::function<Kept(Hands&)> PopupFromBadge(std::string badge, std::string popup) {
    return [badge, popup](Hands& hands) -> Kept {
        hands.Do("tap " + badge);
        hands.Do("until " + popup + " 10");
        return FindPopup(popup)->WhileOpen();
    };
}

/// Levels booked as won up to 44, then levels won as a keen player wins them, and home answered.
void PlayPastLevel44(Hands& hands, int levels) {
    hands.Do("skip 44");
    hands.Do(fmt::format("advance {}", levels));
    hands.Settle();
}

/// Opens each screen over a held home, leaves it by each way out, and sees home go on to Play.
void LeaveEachByEveryWayOut(Hands& hands, const std::vector<OverHome>& screens) {
    // From now on a command fails once home has had no Play for 10 s since the last screen over it closed.
    hands.Do("watchdog 10");
    for (const OverHome& screen : screens) {
        const WayOut waysOut[] = {
            {"Escape", PressUntilGone("Escape", screen.Name)},
            {"the pad's B", PressUntilGone("PadB", screen.Name)},
            {"its buttons",
             [&screen](Hands& hands) {
                 CloseWhatIsOver(hands, screen.Name);
                 for (const std::string& button : screen.WayOutButtons)
                     if (&button != &screen.WayOutButtons.back() && hands.Try("tap " + button)) hands.Do("wait 1.5");
                 // One of the others may have been the way out, as when a page offers one of two.
                 if (!ShownNode(screen.Name)) return;
                 hands.Do("until " + screen.WayOutButtons.back() + " 5");
                 hands.Do("tap " + screen.WayOutButtons.back());
             }},
            {"another scene", StartOver},
            // Last: the scene is built again after it, so that the screen is there for the next.
            {"the screen destroyed",
             [&screen](Hands&) {
                 const Ref<Node> node = ShownNode(screen.Name);
                 ASSERT_TRUE(node) << "not shown";
                 node->Destroy();
             }},
        };
        for (const WayOut& way : waysOut) {
            SCOPED_TRACE(fmt::format("{} left by {}", screen.Name, way.Name));
            HomeHold hold("Test");
            for (const Owner& keeper : screen.Open(hands).Owners)
                hold.KeepWhile(keeper);
            ASSERT_TRUE(hold.IsHeld());
            // A screen may have a Play of its own, which leads into a level of its event.
            const bool ownPlay = hands.HasButton("playButton");
            IGameManager::Instance()->StartHomeAnimations();
            hands.Do("wait 2");

            if (!ownPlay) EXPECT_FALSE(hands.HasButton("playButton")) << "home waits while the screen holds it";
            way.Leave(hands);
            hands.Do("wait 2");
            // The opening that was held has ended; a page that the home visit then opens again by itself is answered
            // below like any other.
            EXPECT_FALSE(hold.IsHeld()) << "still open: " << hands.Do("ui").Dump();
            // Home goes on with its checks, and whatever else they open is answered. A lesson leads to the page that
            // it points at, and the player comes home from there.
            hands.Settle();
            if (!hands.HasButton("playButton") && hands.Try("tap homeTab")) hands.Settle();
            EXPECT_TRUE(hands.Try(PlayBack)) << hands.Do("ui").Dump();
            // And the footer's tabs turn the pages again.
            EXPECT_FALSE(UIManager::Instance()->Footer->IsFooterLocked());
        }
        // The screen that was destroyed comes back with the next scene.
        StartOver(hands);
        hands.Settle();
    }
    EXPECT_THAT(hands.Errors(), IsEmpty());
}

// The screens that home, its checks, the pop-up manager or Play open with no press of their badge are rows of the
// tables below, or of the team event's tests above. These are not, and why:
// - the team battle's reward and end screens, and the battle royale's reward and cooldown: each needs a battle or a
//   run played to its end by a team or a field of rivals; their one way out is the claim, which Escape and B press as
//   on the rows' pages of the same kind (the unclaimed rewards, the vault);
// - the name that the profile asks for at the level where a name is required: it has no way out but a name, which a
//   key cannot give; the lesson that leads to it is a row, and at later levels the question has its close button;
// - the start popup's lessons of the bag and of the hole's power, which come at the one level that opens each, over
//   the start popup that Play opened: the explanations that they lead to are rows;
// - the bubble of the weekly place over the ranks tab, which goes by itself, and the treasure hunt's unlock bubble by
//   its button: neither covers home nor holds it, and home goes on under them;
// - the questions of a missing network or a full disk, which are the start-up's and the backend's, not home's.
TEST(HomeHoldJourney, EveryScreenThatHomeOpensByItselfLetsHomeGoOnByEveryWayOut) {
    const TempFolder folder;
    // A Friday, when the strike rush and the duels run beside the weekly events.
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 8, 9), .Seed = 1});
    Hands hands(driver);
    PlayPastLevel44(hands, 1);

    LeaveEachByEveryWayOut(
        hands,
        {
            {"SeasonPassScreen",
             ScreenFromBadge("SeasonPassButton", "SeasonPassScreen"),
             {"SeasonPassScreen/closeButton"}},
            {"StrikeRush", ScreenById("Strike Rush"), {"StrikeRush/closeButton"}},
            {"FlashEventProgression", ScreenById("Zezevoz Uvav Progression"), {"FlashEventProgression/closeButton"}},
            {"RaceSoloScreen", ScreenById("Davov Er Progression"), {"RaceSoloScreen/closeButton"}},
            {"ClassicRaceProgression",
             ScreenById("Zivoduzod Adiz Progression"),
             {"ClassicRaceProgression/closeButton"}},
            {"StarTournamentPopUp",
             [](Hands&) { return OpenPopup("StarTournamentPopUp"); },
             {"StarTournamentPopUp/closeButton"}},
            {"LadderPanel", [](Hands&) { return OpenPopup("LadderPanel"); }, {"LadderPanel/closeButton"}},
            // What Play opens with no lives left.
            {"NoMoreLivesPopup",
             [](Hands&) { return OpenPopup("NoMoreLivesPopup"); },
             {"NoMoreLivesPopup/closeButton"}},
            {"IAPBeginnerOffer",
             PopupFromBadge("BeginnerOfferButton", "IAPBeginnerOffer"),
             {"IAPBeginnerOffer/closeButton"}},
            {"NoAdsOfferingPopup",
             PopupFromBadge("NoAdsButton", "NoAdsOfferingPopup"),
             {"NoAdsOfferingPopup/closeButton"}},
            {"ChestRewards", ShowChest, {"ChestRewards/claimButton"}},
            // Last, since it moves the clock a day on each time.
            {"DailyRewardsPanel", OpenTomorrowsGift, {"day1", "day2", "day3", "day4", "DailyRewardsPanel/closeButton"}},
        });
}

TEST(HomeHoldJourney, TheMidweekEventsAndOffersThatHomeOpensByItselfLetHomeGoOnByEveryWayOut) {
    const TempFolder folder;
    // A Wednesday morning at level 61: the cooking party, the battle royale and the week's chain of offers run.
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 6, 9), .Seed = 1});
    Hands hands(driver);
    hands.Do("skip 60");
    hands.Do("advance 1");
    hands.Settle();

    LeaveEachByEveryWayOut(
        hands,
        {
            {"ChainOffersJungle",
             ScreenFromBadge("ChainOffersButton", "ChainOffersJungle"),
             {"ChainOffersJungle/closeButton"}},
            {"SoloEventScreen", ScreenFromBadge("SoloEventButton", "SoloEventScreen"), {"SoloEventScreen/closeButton"}},
            {"BattleRoyaleOnboarding",
             ScreenFromBadge("BattleRoyaleBadge", "BattleRoyaleOnboarding"),
             {"BattleRoyaleOnboarding/closeButton"}},
        });
}

TEST(HomeHoldJourney, TheTeamsOffersAndQuestionsThatHomeOpensByItselfLetHomeGoOnByEveryWayOut) {
    const TempFolder folder;
    // A Saturday morning at level 46, when the weekly timed offer runs, for a player who founds a team: the team
    // event's join popup and the team battle come over home too.
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 9, 10), .Seed = 1});
    Hands hands(driver);
    PlayPastLevel44(hands, 1);
    FoundATeam(hands);
    // Nine others join, so that the team may enter the team battle; the game hears of them as it starts over.
    const std::vector<std::string> teams = server::Operator(folder.Path() / "services").TeamLines();
    ASSERT_EQ(teams.size(), 1u);
    server::Operator(folder.Path() / "services").AddTeamMembers(teams[0].substr(0, teams[0].find(' ')), 9);
    StartOver(hands);
    hands.Settle();

    LeaveEachByEveryWayOut(
        hands,
        {
            {"TeamBattleMain", OpenTheTeamBattle, {"TeamBattleMain/closeButton"}},
            {"IAPTimedSpecialOffer",
             ShownByItsFeature("IAPTimedSpecialOffer", [] { return UIIAPTimedSpecialOffer::InScene()->OpenAsync(); }),
             {"IAPTimedSpecialOffer/closeButton"}},
            {"TeamEventJoinPopUp",
             ShownByItsFeature("TeamEventJoinPopUp", TeamEventManager::ShowJoinPopup),
             {"TeamEventJoinPopUp/closeButton"}},
            {"RateUsPopup", ShownByItsFeature("RateUsPopup", RateUsManager::ShowPopup), {"RateUsPopup/closeButton"}},
            {"NotificationsPopup",
             ShownByItsFeature("NotificationsPopup", UINotificationsPopup::Show),
             {"NotificationsPopup/disableButton"}},
            {"UpdatePromptPopup",
             ShownByItsFeature("UpdatePromptPopup", [] { return UpdatePromptController::Show({}, false); }),
             {"UpdatePromptPopup/closeButton"}},
        });
}

/// Lasts while the work runs.
Owner WhileAwaited(Task<bool> work) {
    return WhileRunning([](Task<bool> running) -> Task<> { co_await running; }(std::move(work)));
}

/// The lesson that points at the player's avatar, which home shows once a visit to a player who has never opened the
/// profile, and which leads to it: the visit starts over each time, and the profile is taken as never opened.
Kept PointAtTheProfile(Hands& hands) {
    std::erase(PfdSaveGame::Get<PlayerState>().Flags, std::string(OnboardingConstants::ONBOARDING_PROFILE));
    StartOver(hands);
    hands.Settle();
    Task<bool> followed = UIManager::Instance()->Home->CheckProfileOnboarding();
    hands.Do("wait 1");
    const std::vector<Ref<OnboardingPopup>> lessons = Node::FindAll<OnboardingPopup>();
    if (lessons.empty()) throw std::runtime_error("no lesson");
    return std::vector<Owner>{WhileAwaited(std::move(followed)), WhileShown(lessons.front())};
}

/// The lesson that points at the season pass's badge as the season's walk-through begins: it waits for the badge.
Kept PointAtTheSeasonPass(Hands& hands) {
    const auto step = std::make_shared<SeasonPassBadgeTutorialStep>();
    Task<> pointing = [](std::shared_ptr<SeasonPassBadgeTutorialStep> step) -> Task<> {
        co_await step->Execute();
    }(step);
    hands.Do("until badge_lesson 5");
    return WhileRunning(std::move(pointing));
}

TEST(HomeHoldJourney, WhatPlayOpensAndTheLessonsAndNoticesOfHomeLetHomeGoOnByEveryWayOut) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 8, 9), .Seed = 1});
    Hands hands(driver);
    PlayPastLevel44(hands, 1);

    LeaveEachByEveryWayOut(
        hands, {
                   {"AdsChoicePopup", PressPlay(true), {"AdsChoicePopup/playWithAdsButton"}},
                   {"StartGame", PressPlay(false), {"StartGame/closeButton"}},
                   {"SBHActivatedPopup", ShowTheHolePower, {"SBHActivatedPopup/okButton"}},
                   // What the start popup's lessons of the bag and of the hole's power explain, in place of the popup.
                   {"TivvysBagPopup", [](Hands&) { return OpenPopup("TivvysBagPopup"); }, {"TivvysBagPopup/okButton"}},
                   {"SBHInfoPopup", [](Hands&) { return OpenPopup("SBHInfoPopup"); }, {"SBHInfoPopup/okButton"}},
                   {"BonusUnlockedPopup", UnlockABooster, {"BonusUnlockedPopup/claimButton"}},
                   {"lesson", FootersLesson(&UIFooter::CheckTeamOnboarding), {"tapToContinue"}},
                   {"lesson", FootersLesson(&UIFooter::CheckOnboardingLeaderboard), {"tapToContinue"}},
                   {"lesson", PointAtTheProfile, {"tapToContinue"}},
                   {"badge_lesson", PointAtTheSeasonPass, {"SeasonPassButton"}},
               });
}

/// The strike rush's invitation, handed what its feature hands it when it opens by itself.
Kept InviteToTheStrikeRush(Hands& hands) {
    const std::shared_ptr<StrikeRushController> rush = StrikeRushProxy::Controller();
    if (!rush) throw std::runtime_error("no strike rush");
    return ScreenById(
        "Strike Rush On Boarding",
        {{"STRIKE_RUSH_UI_MODEL", rush->Model()},
         {"OnContinueClickActionAction", Action([] { UIManager::Instance()->Home->OpenStartGamePopup(); })},
         {"OnCloseClickedAction", Action([] {})},
         {"HasSeenOnboardingPopup", true},
         {"STRIKE_RUSH_TIMER", std::shared_ptr<Timer>(rush->EventTimer())}})(hands);
}

/// The invitation to a season after the first, which may be closed, as its feature hands it over.
Kept InviteToTheSeason(Hands& hands) {
    const auto season = std::dynamic_pointer_cast<SeasonPassController>(SeasonPassProxy::Controller());
    if (!season) throw std::runtime_error("no season pass");
    return ScreenById("Season Pass On Boarding",
                      {{UISeasonPassOnBoardingScreen::SeasonPassUIModel, season->Model()},
                       {UISeasonPassOnBoardingScreen::IsFirstSeasonPass, false},
                       {UISeasonPassOnBoardingScreen::OnContinueClickActionAction, Action([] {})},
                       {UISeasonPassOnBoardingScreen::OnCloseButtonClickedAction, Action([] {})}})(hands);
}

TEST(HomeHoldJourney, TheEventsInvitationsAndEndsThatHomeOpensByItselfLetHomeGoOnByEveryWayOut) {
    const TempFolder folder;
    // A Friday, when the strike rush and the duels run beside the weekly events.
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 8, 9), .Seed = 1});
    Hands hands(driver);
    PlayPastLevel44(hands, 1);

    const HeldRewardList prize(std::vector{RewardSettings{RewardType::Coin, 50}});
    LeaveEachByEveryWayOut(
        hands,
        {
            {"StarTournamentLeaderboard",
             ShownByItsFeature("StarTournamentLeaderboard",
                               [] { return StarTournamentServices::Leaderboard()->OpenLeaderboardAsync(); }),
             {"StarTournamentLeaderboard/closeButton"}},
            {"StrikeRushOnboarding", InviteToTheStrikeRush, {"StrikeRushOnboarding/closeButton"}},
            {"StrikeRushUnclaimedLeaderboard",
             ScreenById("Strike Rush Unclaimed Leaderboard Rewards Screen",
                        {{"StrikeRushUnclaimedLeaderboardRewards", prize}}),
             {"StrikeRushUnclaimedLeaderboard/claimButton"}},
            {"StrikeRushUnclaimedSolo",
             ScreenById("Strike Rush Unclaimed Solo Milestones Rewards Screen",
                        {{"StrikeRushUnclaimedRewards", prize}}),
             {"StrikeRushUnclaimedSolo/claimButton"}},
            {"FlashEventOnboarding", ScreenById("Zezevoz Uvav Onboarding"), {"FlashEventOnboarding/closeButton"}},
            {"RaceSoloOnboarding", ScreenById("Davov Er Onboarding"), {"RaceSoloOnboarding/closeButton"}},
            {"ClassicRaceOnboarding", ScreenById("Zivoduzod Adiz Onboarding"), {"ClassicRaceOnboarding/closeButton"}},
            {"Season Pass On Boarding", InviteToTheSeason, {"closeButton"}},
            {"Season Pass Unclaimed Rewards",
             ScreenById("Season Pass Unclaimed Rewards",
                        {{UISeasonPassUnclaimedRewardsScreen::SeasonPassUnclaimedRewards,
                          std::vector{std::make_shared<BasePassReward>(HeldReward(RewardSettings{RewardType::Coin, 50}),
                                                                       RewardState::Granted)}},
                         {UISeasonPassUnclaimedRewardsScreen::OnClose, Action([] {})}}),
             {"claimButton"}},
            // The last season's vault, which opens and then collects.
            {"Season Pass Bonus Bank",
             ScreenById("Season Pass Bonus Bank", {{UISeasonPassBonusBankScreen::AmountOfCoins, 120},
                                                   {UISeasonPassBonusBankScreen::OnClose, Action([] {})}}),
             {"openButton", "claimButton"}},
        });
}

/// The star tournament's result: the player joins one and is away until the next morning, when it has ended. Its board
/// then shows the place, with the place's prize or none to take, and no close button, as it opens by itself once a
/// level has been played since; as the prize that waits for its claim, it is the same board.
Kept ShowTheTournamentsResult(Hands& hands) {
    hands.Do(PlayBack);
    OpenPopup("StarTournamentPopUp");
    hands.Press("StarTournamentPopUp/startButton");
    // Its start leads on to the level's start popup.
    hands.Do("until StartGame 10");
    hands.Press("StartGame/closeButton");
    if (!StarTournamentServices::Manager()->InTournament()) throw std::runtime_error("not in the tournament");
    AwayUntilItStartsOver(hands, 90000);
    // What comes before it on the way home is answered.
    for (int second = 0; second < 20 && !hands.Shows("StarTournamentLeaderboard"); ++second)
        if (!hands.Try("tap closeButton") && !hands.Try("tap disableButton")) hands.Do("wait 1");
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    if (!board || !StarTournamentServices::Manager()->IsTournamentOver())
        throw std::runtime_error("no ended tournament");
    // Before a level has been played since, it opens as the tournament's badge opens it.
    std::vector<Owner> kept;
    if (!hands.Shows("StarTournamentLeaderboard")) kept.push_back(WhileRunning(board->OpenLeaderboardAsync()));
    hands.Do("wait 2");
    if (hands.HasButton("StarTournamentLeaderboard/closeButton")) throw std::runtime_error("the board can be closed");
    kept.push_back(board->WhileOpen());
    return kept;
}

TEST(HomeHoldJourney, TheStarTournamentsResultLetsHomeGoOnByEveryWayOut) {
    const TempFolder folder;
    // Other results and gifts keep to their own days, and a tournament to one day.
    Driver driver({.DataFolder = folder.Path(),
                   .Clock = DateTime::Utc(2027, 1, 6, 10),
                   .Seed = 1,
                   .RemoteValues = {{"NEWSTARBOTS_ENABLED", Json(false)},
                                    {"RATING_POPUP_ENABLED", Json(false)},
                                    {"DAILY_REWARD_ENABLED", Json(false)},
                                    {"STAR_TOURNAMENT_START_DATE_AND_DURATION",
                                     Json("1_8_24|2_8_24|3_8_24|4_8_24|5_8_24|6_8_24|7_8_24")}}});
    Hands hands(driver);
    PlayPastLevel44(hands, 1);

    LeaveEachByEveryWayOut(hands,
                           {{"StarTournamentLeaderboard",
                             ShowTheTournamentsResult,
                             {"StarTournamentLeaderboard/claimButton", "StarTournamentLeaderboard/continueButton"}}});
}

/// The weekly board's result, which shows by itself over the ranks page once the week is over, and holds the footer:
/// the player is away until the week has ended, comes back and turns to the page.
Kept ShowTheWeeksResult(Hands& hands) {
    AwayUntilItStartsOver(hands, 604800);
    hands.Settle();
    hands.Press("ranksTab");
    hands.Do("until lastSeasonResult 10");
    hands.Do("wait 1");
    return WhileShown(Node::FindAll<UILastSeasonResult>().front());
}

TEST(HomeHoldJourney, TheWeeklyBoardsResultLetsHomeGoOnByEveryWayOut) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 8, 9), .Seed = 1});
    Hands hands(driver);
    PlayPastLevel44(hands, 3);

    LeaveEachByEveryWayOut(hands, {{"lastSeasonResult",
                                    ShowTheWeeksResult,
                                    {"lastSeasonResult/claimButton", "lastSeasonResult/continueButton"}}});
}

TEST(HomeHoldJourney, ThePlayOfAStartPopupThatAnEventsPageOpenedDuringTheHomeChecksStartsTheLevel) {
    // Every event opens at level 15, where the cooking party's page opens by itself on a Wednesday morning with more
    // popups still to come in the same visit. Its Play opens the start popup, whose Play must start the level rather
    // than wait for checks that wait for the popup.
    const TempFolder folder;
    std::vector<JsonMember> remote;
    for (const char* key :
         {"CLASSIC_RACE_LEVEL_APPEARANCE", "RACE_SOLO_LEVEL_APPEARANCE", "SOLO_EVENT_LEVEL_APPEARANCE",
          "STAR_TOURNAMENT_LEVEL_APPEARANCE", "STRIKE_RUSH_LEVEL_APPEARANCE", "SEASON_PASS_MIN_LEVEL",
          "BATTLE_ROYALE_MINLEVEL", "CHAIN_OFFERS_MINLEVEL", "BEGINNER_PACK_ICON_LEVEL_APPEARANCE",
          "TEAM_EVENT_LEVEL_APPEARANCE", "TEAM_BATTLE_MIN_LEVEL"})
        remote.push_back({key, Json(15)});
    Driver driver(
        {.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 5, 4, 19), .Seed = 1, .RemoteValues = remote});
    Hands hands(driver);
    hands.Do("skip 13");
    hands.Do("advance 1");
    hands.Do("away 50000");
    const Json answer = driver.Execute("advance 2");
    EXPECT_TRUE(answer["ok"].AsBool()) << answer.Dump();
    EXPECT_FALSE(hands.Shows("StartGame"));
    EXPECT_THAT(hands.Errors(), IsEmpty());
}

/// The key that leaves a screen: Escape, or the pad's B.
class BackKeyJourney : public testing::TestWithParam<const char*> {};

TEST_P(BackKeyJourney, TheFirstSeasonsInvitationAndLessonsAreWalkedBackToPlayWithTheKeyAlone) {
    const TempFolder data;
    DrivenGame game(data.Path(), {"--clock", "2026-03-02T09:00:00Z", "--remote", "CLASSIC_RACE_ENABLED=false",
                                  "--remote", "STAR_TOURNAMENT_ENABLED=false"});
    game.Do("until playing");
    game.Do("skip 35");
    // The win of level 36 opens the first season: a lesson points at its badge, the invitation can only be taken, and
    // the pass's own lessons ask for the first reward to be claimed. None of them has a close button.
    game.Do("start");
    game.Do("play");
    game.PageOnToHome();
    std::set<std::string> seen;
    for (int press = 0; press < 24; ++press) {
        game.Do("wait 1.5");
        const Json ui = game.Do("ui");
        for (const Json& screen : ui["screens"].Items())
            seen.insert(screen.AsString());
        if (ui["screens"].Items().empty() && game.Try("until playButton 1")["ok"].AsBool()) break;
        game.Do(std::string("key ") + GetParam());
    }
    EXPECT_TRUE(game.Try("until playButton 10")["ok"].AsBool()) << game.Do("ui").Dump();
    EXPECT_THAT(seen,
                testing::IsSupersetOf({"badge_lesson", "Season Pass On Boarding", "tutorial0", "SeasonPassScreen"}));
    EXPECT_TRUE(game.ShowsText("Level 37"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(HomeHoldJourney, BackKeyJourney, testing::Values("Escape", "PadB"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace pitfold
