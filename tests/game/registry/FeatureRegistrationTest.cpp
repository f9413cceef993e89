/*
 * Checks how features plug into the game through a registry: first on registries made by the tests
 * themselves, then in a whole game run in this process. A registration names slots, screens,
 * states and switches, and the registry takes it or refuses it as a whole. The journey tests
 * change the global registry first and then call Start, because the game picks up its features
 * while it boots. From there hooks and log lines write into one list, Seen, whose order is what
 * the tests compare. Commands to the driver move the game on, for instance to restart the scene
 * and see what becomes of a feature's running work.
 */
#include "game/registry/FeatureRegistration.h"
#include "drive/driver/Driver.h"
#include "drive/driver/Frames.h"
#include "game/save/PfdSaveGame.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIModalWarningPopup.h"
#include "game/ui/screens/UIPopup.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/ui/screens/UIScreenManager.h"
#include "support/EngineTest.h"
#include "support/LifetimeProbe.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The state that a feature brings along. Being its own type is what matters here, since the
// registry tells states apart by type.
class SampleFeatureState : public IGameState {
public:
    void Describe(Fields& fields) override { fields("Visits", Visits); }
    int Visits = 0;
};

// A second type, so that a clash over a place among the states can be tested without also clashing
// over the state itself.
class OtherFeatureState : public IGameState {};

// A hook that is done at once, for registrations where just the slot counts.
Task<> Nothing() {
    co_return;
}

TEST(FeatureRegistry, RefusesWholeARegistrationThatClashesOrNamesASlotThatIsNotThere) {
    // Builds a new registry on each call, so that a refused registration cannot influence the next
    // case.
    const auto first = [] {
        FeatureRegistry registry;
        registry.DeclareSlots(FeatureHookList::HomeCheck, {"CheckFirst", "CheckSecond"});
        // Slot names belong to their list: "First" exists here and among the states, and filling
        // one leaves the other free.
        registry.DeclareSlots(FeatureHookList::PlayLock, {"First"});
        registry.DeclareSlots(FeatureHookList::StateOrder, {"First", "Second"});
        registry.Add({.Name = "Alpha",
                      .States = {{.Type = StateType::Of<SampleFeatureState>(), .Slot = "First"}},
                      .Screens = {{"Alpha Main", "screens/alpha/main"}},
                      .SceneScreens = {"AlphaPopup"},
                      .HomeChecks = {{"CheckFirst", Nothing}},
                      .PremiumPass = {.IsHeld = [] { return true; }}});
        EXPECT_TRUE(registry.Find("Alpha"));
        return registry;
    };
    // Each entry breaks one rule and is otherwise acceptable. "CheckSecond", for example, is a
    // free slot, but of the home checks, so a play lock may not name it.
    const std::pair<const char*, FeatureRegistration> refused[] = {
        {"no name", {.HomeChecks = {{"CheckSecond", Nothing}}}},
        {"a taken name", {.Name = "Alpha"}},
        {"an unknown slot", {.Name = "Beta", .HomeChecks = {{"CheckThird", Nothing}}}},
        {"a slot of another list", {.Name = "Beta", .PlayLocks = {{"CheckSecond", [] { return true; }}}}},
        {"a filled slot", {.Name = "Beta", .HomeChecks = {{"CheckFirst", Nothing}}}},
        {"a taken screen id", {.Name = "Beta", .Screens = {{"Alpha Main", "screens/beta/main"}}}},
        {"a taken screen of the game scene", {.Name = "Beta", .SceneScreens = {"BetaPopup", "AlphaPopup"}}},
        {"a taken state", {.Name = "Beta", .States = {{StateType::Of<SampleFeatureState>(), true}}}},
        {"a filled place among the states",
         {.Name = "Beta", .States = {{.Type = StateType::Of<OtherFeatureState>(), .Slot = "First"}}}},
        {"a place among the states that is not there",
         {.Name = "Beta", .States = {{.Type = StateType::Of<OtherFeatureState>(), .Slot = "Third"}}}},
        {"a second premium pass", {.Name = "Beta", .PremiumPass = {.IsHeld = [] { return false; }}}},
    };
    for (const auto& [clash, registration] : refused) {
        FeatureRegistry registry = first();
        EXPECT_FALSE(registry.Add(registration)) << clash;
        // Refused means that nothing is left behind: no feature of that name, and "Alpha" still
        // the single one. In the case with two scene screens the free "BetaPopup" comes before the
        // taken one, so a clash found late must still refuse the whole.
        EXPECT_FALSE(registry.Find("Beta")) << clash;
        EXPECT_EQ(registry.Features().size(), 1u) << clash;
    }

    FeatureRegistry registry = first();
    // The counterpart to the refusals: a feature that takes the slots left free gets in. "First"
    // of the play locks is open even though "Alpha" holds "First" among the states.
    EXPECT_TRUE(registry.Add({.Name = "Beta",
                              .States = {{.Type = StateType::Of<OtherFeatureState>(), .Slot = "Second"}},
                              .Screens = {{"Beta Main", "screens/beta/main"}},
                              .HomeChecks = {{"CheckSecond", Nothing}},
                              .PlayLocks = {{"First", [] { return true; }}}}));
    EXPECT_EQ(registry.Filling(FeatureHookList::HomeCheck, "CheckSecond"), registry.Find("Beta"));
    EXPECT_EQ(registry.Filling(FeatureHookList::PlayLock, "First"), registry.Find("Beta"));
    EXPECT_EQ(registry.Filling(FeatureHookList::StateOrder, "Second"), registry.Find("Beta"));
    EXPECT_EQ(registry.ScreenTemplate("Beta Main"), "screens/beta/main");
    // An unknown screen id gives an empty template, not an error.
    EXPECT_EQ(registry.ScreenTemplate("Gamma Main"), "");
    EXPECT_EQ(registry.HavingSceneScreen("AlphaPopup"), registry.Find("Alpha"));
    EXPECT_FALSE(registry.HavingSceneScreen("BetaPopup"));
}

TEST(FeatureRegistry, ChecksWhatItWasGivenAtStartUpOnceItIsReadAndKeepsNameOrder) {
    FeatureRegistry registry;
    // At start-up a feature may register before the list that it fills has declared its slots.
    for (const char* name : {"Zeta", "Beta", "Alpha"})
        EXPECT_TRUE(registry.Add({.Name = name, .HomeChecks = {{"Check" + std::string(name), Nothing}}}));
    // Accepted although the name is taken, because clashes are not looked for until the registry
    // is read. The later of the two is dropped then.
    EXPECT_TRUE(registry.Add({.Name = "Beta"}));
    // Has to come before the registry is first read below, since that is when the slots named by
    // the features are checked against the declared ones.
    registry.DeclareSlots(FeatureHookList::HomeCheck, {"CheckAlpha", "CheckBeta", "CheckZeta"});

    std::vector<std::string> names;
    for (const FeatureRegistration& feature : registry.Features())
        names.push_back(feature.Name);
    EXPECT_THAT(names, ElementsAre("Alpha", "Beta", "Zeta"));
    EXPECT_EQ(registry.Find("Beta")->HomeChecks.size(), 1u) << "the first of two of one name is kept";
}

TEST(FeatureRegistry, ASwitchThatIsOffKeepsTheFeatureOffQuietlyAndFollowsItsReader) {
    bool switchedOn = false;
    // The reader looks at the local flag by reference, so changing the flag changes the answer
    // without registering anything again. IsSwitchedOn is given the registration itself, so it
    // need not be in the registry.
    const FeatureRegistration feature{
        .Name = "Switched", .KillSwitch = "SWITCHED_ENABLED", .KillSwitchReader = [&switchedOn] { return switchedOn; }};
    std::vector<std::pair<LogSeverity, std::string>> lines;
    // Made before the first question, as the line is logged at that moment. Filtering by the
    // feature's name keeps other log output from spoiling the count.
    const Log::Listener listener([&](LogSeverity severity, std::string_view line) {
        if (line.find("Switched") != std::string_view::npos) lines.emplace_back(severity, line);
    });
    FeatureRegistry registry;

    EXPECT_FALSE(registry.IsSwitchedOn(feature));
    EXPECT_FALSE(registry.IsSwitchedOn(feature));
    switchedOn = true;
    EXPECT_TRUE(registry.IsSwitchedOn(feature)) << "the reader is asked each time, not the remote value";
    // Three questions, one line: the second "off" repeats nothing, and switching on adds no line
    // that names the feature.
    ASSERT_EQ(lines.size(), 1u) << "said once, when it changed";
    EXPECT_EQ(lines[0].first, LogSeverity::Info) << "a switch that is off is a choice, not a fault";
    EXPECT_THAT(lines[0].second, HasSubstr("switched off by SWITCHED_ENABLED"));
}

/// The game with its own home screen, in this process, with a feature that is registered before it starts.
class RegisteredFeatureJourney : public testing::Test {
protected:
    // Boots the game and brings it to the home screen. Features have to be in the global registry
    // before this call, and remote values are handed over here because they must be there when the
    // features are judged.
    void Start(std::vector<JsonMember> remoteValues = {}) {
        // The slots that these tests fill are the team event's in the game.
        FeatureRegistry::Global().Remove("TeamEvent");
        _driver.emplace(HostOptions{.DataFolder = _folder.Path(), .RemoteValues = std::move(remoteValues)});
        for (const char* command : {"skip 3", "until home", "wait 5"})
            ASSERT_TRUE(_driver->Execute(command)["ok"].AsBool()) << command;
    }
    Json Execute(const std::string& command) { return _driver->Execute(command); }

    /// The super hole's rows in the quit confirmation, which the game has one of.
    static size_t QuitRows() {
        // Needs a started game. Show fills the list for the quit screen, and the rows are then
        // counted by type, inactive ones included, so a row counts even if it is hidden.
        const Ref<LossInfoList> rows = UIManager::Instance()->GameQuitConfirm->LossInfo();
        rows->Show(1, &UILossWarningInfoItemBase::ShouldShowLossInfoInQuitScreen);
        return rows->GetAllInChildren<UISBHLossWarningInfoItem>(Search::IncludeInactive).size();
    }
    static constexpr const char* SuperHoleRow = "screens/level/end/loss_info.super_hole";

    /// What the home checks logged as they began, without the prefix, and what the feature did, in one list.
    std::vector<std::string> Seen;

private:
    // A check's line must start with the prefix, and the prefix is cut off. The closing line is
    // searched for anywhere in the text, as it does not begin with the prefix. "CheckRewards" is
    // left out, so the expected lists do not name it.
    Log::Listener _checks{[this](LogSeverity, std::string_view line) {
        constexpr std::string_view Prefix = "[Home Animation] ";
        if (line.starts_with(Prefix) && line != "[Home Animation] CheckRewards")
            Seen.emplace_back(line.substr(Prefix.size()));
        else if (line.find("[Home Animation] Home Animations Finished") != std::string_view::npos)
            Seen.emplace_back("finished");
    }};
    // Members are destroyed in reverse order: the driver goes first, while its data folder, the
    // log listener and Seen still exist. That matters because a feature may write to Seen as it is
    // destroyed. Keep the driver last.
    TempFolder _folder;
    std::optional<Driver> _driver;
};

TEST_F(RegisteredFeatureJourney, FillsItsSlotsInTheFixedOrderAndBringsItsStateAndScreens) {
    int lockAsks = 0;
    // The sample takes its slots from the features that fill them, so that a feature that comes to fill one later
    // leaves this test as it is.
    const std::pair<FeatureHookList, const char*> slots[] = {{FeatureHookList::HomeCheck, "CheckSeasonPass"},
                                                             {FeatureHookList::HomeCheck, "CheckNoAds"},
                                                             {FeatureHookList::ScreensToOpen, "StrikeRush"},
                                                             {FeatureHookList::PlayLock, "TeamEvent"}};
    // A filled slot would make the registry refuse the sample, so whoever holds it is removed. The
    // name is copied first, as the filler points to the very entry that Remove takes away.
    for (const auto& [list, slot] : slots)
        if (const FeatureRegistration* filler = FeatureRegistry::Global().Filling(list, slot))
            FeatureRegistry::Global().Remove(std::string(filler->Name));
    // The hooks add their own words to Seen, next to the lines logged by the checks. The order of
    // the two shows when a hook ran.
    FeatureRegistry::Global().Add({
        .Name = "Sample",
        .States = {{StateType::Of<SampleFeatureState>(), true}},
        .Screens = {{"Sample Warning", "screens/common/modal_warning"}},
        .SceneScreens = {"RefillLivesPopup"},
        .LossRows = {SuperHoleRow},
        .HomeChecks = {{"CheckSeasonPass",
                        [this] {
                            Seen.emplace_back("season pass");
                            return Nothing();
                        }},
                       {"CheckNoAds",
                        [this] {
                            Seen.emplace_back("no ads");
                            return Nothing();
                        }}},
        .ScreensToOpen = {{"StrikeRush",
                           [this] {
                               Seen.emplace_back("strike rush");
                               return Nothing();
                           }}},
        .PlayLocks = {{"TeamEvent",
                       [&] {
                           // Answering false keeps the lock open, so the checks go on and the
                           // counter shows how often the lock was asked.
                           ++lockAsks;
                           return false;
                       }}},
    });
    Start();

    // "season pass" follows its check's line directly. "strike rush" comes later than
    // "CheckScreensToOpen", because the daily rewards are looked at first within that check.
    EXPECT_THAT(Seen,
                ElementsAre("CheckUpdatePrompt", "CheckLastWonCoins", "CheckLastWonLevelForWeeklyUnlock", "CheckLadder",
                            "CheckSeasonPass", "season pass", "CheckSubmarine", "CheckCookingParty", "CheckDrillUp",
                            "CheckZezeVozUvav", "CheckScreensToOpen", "CheckDailyRewards", "strike rush",
                            "CheckDailyIAPs", "CheckChainOffers", "CheckNotificationConsent", "CheckRateUs",
                            "CheckTutorialBoosters", "CheckNoAds", "no ads", "finished"));
    EXPECT_EQ(lockAsks, 22) << "asked after every check that ran";
    EXPECT_EQ(QuitRows(), 2u) << "the game's own and the feature's";
    EXPECT_TRUE(PfdSaveGame::TryGet<SampleFeatureState>());
    EXPECT_TRUE(UIManager::FeatureScreen<UIPopup>("RefillLivesPopup")) << "a screen of the game scene that it names";
    EXPECT_FALSE(UIManager::FeatureScreen<UIPopup>("NoMoreLivesPopup")) << "one that no feature names";

    const auto opening = UIScreenManager::Instance()->OpenScreenByIdAsync(
        "Sample Warning", std::make_shared<ModalWarningPopupViewModel>(), {});
    // The screen opens over several frames, so frames have to be run until the task is done. The
    // wait is bounded, and the result is not read before the assertion has confirmed that the task
    // finished.
    Frames::RunUntil([&] { return opening.IsDone(); }, 10);
    ASSERT_TRUE(opening.IsDone());
    const Ref<UIScreenBaseWithViewModel> screen = opening.Result();
    ASSERT_TRUE(screen);
    // The screen carries the id it was registered under, not that of the template it was made
    // from.
    EXPECT_EQ(screen->ID(), "Sample Warning");
}

TEST_F(RegisteredFeatureJourney, EachHomeCheckLogsItsOwnLineAsItBegins) {
    struct Check {
        // The slot's name, which can differ from the logged one: "CheckDailyIAPsAsync" logs
        // "CheckDailyIAPs".
        const char* Name;
        /// Empty for a check that logs nothing of its own.
        const char* Line;
        /// Whether a feature fills it.
        bool Slot;
    };
    // The rows stand in the order in which home runs the checks, so moving a row changes what the
    // test expects.
    const Check checks[] = {
        {"CheckUpdatePrompt", "CheckUpdatePrompt", true},
        {"CheckBattleRoyaleBadge", "", true},
        {"CheckLastWonCoins", "CheckLastWonCoins", false},
        {"CheckLastWonLevelForWeeklyUnlock", "CheckLastWonLevelForWeeklyUnlock", true},
        {"CheckLadder", "CheckLadder", true},
        {"CheckMetaFeatures", "", false},
        {"CheckSeasonPass", "CheckSeasonPass", true},
        {"CheckStrikeRush", "CheckStrikeRush", true},
        {"CheckStarTournament", "", true},
        {"CheckSubmarine", "CheckSubmarine", true},
        {"CheckCookingParty", "CheckCookingParty", true},
        {"CheckRaceSolo", "", true},
        {"CheckFlashEvent", "", true},
        {"CheckScreensToOpen", "CheckScreensToOpen", false},
        {"CheckTeamEvent", "", true},
        {"CheckDailyIAPsAsync", "CheckDailyIAPs", true},
        {"CheckChainOffers", "CheckChainOffers", true},
        {"CheckNotificationConsent", "CheckNotificationConsent", true},
        {"CheckRateUs", "CheckRateUs", true},
        {"CheckTutorialBoosters", "CheckTutorialBoosters", false},
        {"CheckNoAds", "CheckNoAds", true},
        {"CheckOnBoardingAsync", "", false},
        {"CheckBattleRoyaleAutoPopups", "", true},
        {"CheckTutorialsAndAutoPopupsAsync", "", false},
    };
    // Every slot is filled by one feature that only says that it ran, and the screens that the features open from
    // check 14 are left out, so that what is logged is the checks' own.
    const char* const screensToOpen[] = {"SeasonPass", "DailyRewards", "SoloEvent", "ClassicRace",
                                         "RaceSolo",   "FlashEvent",   "StrikeRush"};
    for (const char* slot : screensToOpen)
        if (const FeatureRegistration* filler = FeatureRegistry::Global().Filling(FeatureHookList::ScreensToOpen, slot))
            FeatureRegistry::Global().Remove(std::string(filler->Name));
    FeatureRegistration recorder{.Name = "Recorder"};
    std::vector<std::string> expected;
    // Builds the expected list and the recorder side by side. "CheckLadder" gives its own line and
    // then "ran CheckLadder", "CheckBattleRoyaleBadge" gives just the "ran" entry, and
    // "CheckMetaFeatures", with neither line nor slot, gives nothing.
    for (const Check& check : checks) {
        if (*check.Line) expected.emplace_back(check.Line);
        if (!check.Slot) continue;
        if (const FeatureRegistration* filler =
                FeatureRegistry::Global().Filling(FeatureHookList::HomeCheck, check.Name))
            FeatureRegistry::Global().Remove(std::string(filler->Name));
        const std::string ran = std::string("ran ") + check.Name;
        expected.push_back(ran);
        // The text is captured by value, since the hook runs long after this turn of the loop has
        // ended.
        recorder.HomeChecks[check.Name] = [this, ran] {
            Seen.push_back(ran);
            return Nothing();
        };
    }
    expected.emplace_back("finished");
    FeatureRegistry::Global().Add(std::move(recorder));
    Start();

    // The comparison stops at the first "finished", so whatever home logs after that pass does not
    // count. The assertion guards the step past it below.
    const auto finished = std::ranges::find(Seen, "finished");
    ASSERT_NE(finished, Seen.end());
    EXPECT_THAT(std::vector<std::string>(Seen.begin(), std::next(finished)), testing::ElementsAreArray(expected));
}

TEST_F(RegisteredFeatureJourney, AMalformedTunableKeepsTheFeatureOffAndHomeStillAppears) {
    // Counts calls of the boot hook, which must stay at zero: the tunables are checked before a
    // feature is booted.
    int boots = 0;
    FeatureRegistry::Global().Add({
        .Name = "Scheduled",
        .Boot = [&boots]() -> std::shared_ptr<IBootedFeature> {
            ++boots;
            return nullptr;
        },
        .KillSwitch = "SCHEDULED_ENABLED",
        .Tunables = {{"SCHEDULED_START_DATE_AND_DURATION", "1_0_23",
                      [](const std::string& text) {
                          // A validator refuses a text by throwing. "1_0_23" has the two
                          // underscores that it wants, while the remote value "5_8" has one and is
                          // turned down.
                          if (std::ranges::count(text, '_') != 2) throw std::invalid_argument(text);
                      }}},
        .LossRows = {SuperHoleRow},
        .HomeChecks = {{"CheckTeamEvent",
                        [this] {
                            Seen.emplace_back("team event");
                            return Nothing();
                        }}},
    });
    Start({{"SCHEDULED_START_DATE_AND_DURATION", "5_8"}});

    EXPECT_EQ(boots, 0);
    // With the feature off, the row it would add is missing too, so the count is 1 and not the 2
    // of a feature that is on.
    EXPECT_EQ(QuitRows(), 1u) << "only the game's own";
    EXPECT_THAT(Seen, testing::Not(testing::Contains("team event")));
    EXPECT_THAT(Seen, testing::Contains("finished"));
    const auto errors = FromJson<std::vector<std::string>>(Execute("errors")["errors"]);
    // Exactly one error, which names both the feature and the tunable at fault.
    EXPECT_THAT(errors, ElementsAre(HasSubstr("Scheduled stays off, as its SCHEDULED_START_DATE_AND_DURATION")));
}

/// A feature whose home check waits for the player for as long as the feature is there.
class WaitingFeature final : public Object, public IBootedFeature {
public:
    // Current lets the home check, which is registered before any instance exists, find the
    // feature that is alive. The list is held by reference and must outlive the feature.
    explicit WaitingFeature(std::vector<std::string>& seen) : _seen(seen) { Current = this; }
    ~WaitingFeature() override {
        // Cleared only if it still points here. When the next scene's feature is made before this
        // one is destroyed, Current already belongs to the newer one and has to stay.
        if (Current == this) Current = nullptr;
        _seen.emplace_back("feature gone");
    }
    void Dispose() override {}
    // Nothing in this class completes the answer, so the wait lasts until the feature is
    // destroyed.
    Task<> WaitForThePlayer() { co_await _answer.GetTask(); }

    static inline WaitingFeature* Current = nullptr;

private:
    std::vector<std::string>& _seen;
    CompletionSource<> _answer;
};

TEST_F(RegisteredFeatureJourney, ACheckEndedByItsFeatureGoingWithTheSceneLeadsToNoLaterCheck) {
    FeatureRegistry::Global().Add({
        .Name = "Waiting",
        .Boot = [this] { return std::make_shared<WaitingFeature>(Seen); },
        .HomeChecks = {{"CheckTeamEvent",
                        [this] {
                            Seen.emplace_back("team event");
                            // Without a living feature the check ends at once instead of following
                            // a null pointer.
                            return WaitingFeature::Current ? WaitingFeature::Current->WaitForThePlayer() : Nothing();
                        }}},
    });
    Start();
    // As the last entry, this shows that neither a later check nor "finished" followed while the
    // check waits.
    ASSERT_EQ(Seen.back(), "team event") << "home waits for the player";

    // Hours away start the game again while the check still waits.
    Seen.clear();
    // 10800 seconds are three hours. Seen was emptied just before, so what it holds from here on
    // comes from the restart.
    ASSERT_TRUE(Execute("away 10800")["ok"].AsBool());
    ASSERT_TRUE(Execute("until home")["ok"].AsBool());
    ASSERT_TRUE(Execute("wait 5")["ok"].AsBool());
    const auto gone = std::ranges::find(Seen, "feature gone");
    ASSERT_NE(gone, Seen.end());
    // "CheckUpdatePrompt" is the first check of a pass. If the old pass had simply gone on after
    // its wait ended, a check from further down the order would stand here. The condition avoids
    // reading past the end of the list.
    if (std::next(gone) != Seen.end()) EXPECT_EQ(*std::next(gone), "CheckUpdatePrompt") << "only a new pass";
    // The new pass gets as far as the new feature's check and waits there again, and the
    // broken-off wait is not reported as an error.
    EXPECT_EQ(Seen.back(), "team event");
    EXPECT_THAT(FromJson<std::vector<std::string>>(Execute("errors")["errors"]), IsEmpty());
}

/// Listens, ticks and steps under its lifetime from the moment that the bootstrapper makes it.
class ProbedBootFeature final : public IBootedFeature {
public:
    // Started in the constructor, so the probe hangs on the feature's lifetime before any other
    // code gets hold of the feature.
    ProbedBootFeature() { Probe.Start(Lifetime(), LifetimeScope()); }
    void Dispose() override {}

    // Open to the test, which reads the counts even after the scene of this feature has ended.
    LifetimeProbe Probe;
};

TEST_F(RegisteredFeatureJourney, WhatABootedFeatureStartsUnderItsLifetimeEndsWithTheScene) {
    // Holding the features here keeps them alive past their scene. If the old one falls silent, it
    // is because its lifetime ended and not because it was destroyed.
    std::vector<std::shared_ptr<ProbedBootFeature>> made;
    FeatureRegistry::Global().Add(
        {.Name = "Probed", .Boot = [&made] { return made.emplace_back(std::make_shared<ProbedBootFeature>()); }});
    Start();
    ASSERT_FALSE(made.empty());
    // The latest one made, as starting up may boot the feature more than once.
    const std::shared_ptr<ProbedBootFeature> first = made.back();
    const std::array<int, 3> live = first->Probe.Counts();
    EXPECT_GT(live[1], 0) << "it ticked while home came";
    EXPECT_GT(live[2], 0) << "and stepped";

    // A won level starts the game scene again: a new feature, and the one before, still held here, falls silent.
    ASSERT_TRUE(Execute("advance 1")["ok"].AsBool());
    ASSERT_TRUE(Execute("until home")["ok"].AsBool());
    ASSERT_NE(made.back(), first);
    // Taken after the new scene is up, so that ticks from before the change do not matter. From
    // here on the old counts must not move at all.
    const std::array<int, 3> ended = first->Probe.Counts();
    const int newTicks = made.back()->Probe.Ticks;
    ASSERT_TRUE(Execute("wait 5")["ok"].AsBool());
    EXPECT_EQ(first->Probe.Counts(), ended);
    // The control for the comparison above: the new feature's ticks prove that frames really ran
    // during the wait.
    EXPECT_GT(made.back()->Probe.Ticks, newTicks) << "the new one runs";
}

} // namespace
} // namespace pitfold
