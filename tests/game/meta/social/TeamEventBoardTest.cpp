/*
 * Tests the team event's leaderboard from its data up to the screen: who is listed and in what
 * order, how rows with and without points look, where the player's pinned row stands, when the
 * board refreshes, and that an ended event is reported once. The fixture starts the team event
 * feature alone, puts profiles in the backend's cache and collects the feature's log lines. Tests
 * build an event with `Event` or `Team`, hand it to the manager with `Running`, and then build the
 * board directly or open the whole screen. The screen tests count log lines to learn how often the
 * board was built or refreshed.
 */
#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/render/Display.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamEventModule.h"
#include "game/backend/hosted/records/PlayerProfileData.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/Rewards.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/gameflow/EventAtStartOfSession.h"
#include "game/meta/shared/leaderboard/UILeaderboardParticipantItem.h"
#include "game/meta/social/teamevent/TeamEventLeaderboard.h"
#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/meta/social/teamevent/TeamEventViews.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/states/AccountState.h"
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"
#include "game/ui/home/profile/UIProfile.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "sdk/remote/Config.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;

// The least level for a team mate without points to be listed. Profiles made with `EventLevel - 1`
// stand just below it.
constexpr int EventLevel = 23;

/// The player "me" at level 30, whose team mates' profiles the cache holds.
class TeamEventBoardTest : public SavedGameTest {
protected:
    TeamEventBoardTest() {
        IPlayerIdentity::Default = std::make_shared<PlatformPreferencesPlayerIdentity>(IPlatformPreferences::Default());
        IPlayerIdentity::Default->SetPlayerId("me");
        Player().SetLevel(29);
        PfdSaveGame::Get<AccountState>().SetDisplayName("Ann");
        Display::SetSize({1080, 1920});
        StartTeamEvent();
        PlayfabManager::InitializeInstance(Prefab<PlayfabManager>(PlayfabManager::TemplateKey).Instantiate());
        // Keeps only the lines with this prefix, so the counts in the tests are not disturbed by
        // other features.
        _log.emplace([this](LogSeverity, std::string_view text) {
            if (text.starts_with("Team Event: ")) logged.emplace_back(text);
        });
    }
    ~TeamEventBoardTest() override {
        if (MetaFeatureManager::Instance) MetaFeatureManager::Instance->Dispose();
    }

    // The level travels in the profile's `Score`. A second call with the same id gives the cache a
    // new profile under it, which is how a test renames a member.
    static void Profile(const std::string& id, const std::string& name, int level = 30) {
        auto profile = std::make_shared<PlayerProfileData>();
        profile->PlayfabId = id;
        profile->DisplayName = name;
        profile->Score = level;
        PlayfabManager::Instance()->CacheModule->SetProfileData(id, profile);
    }
    // Passed to the boards as their way to look up a member's profile by id.
    static std::shared_ptr<PlayerProfileData> Cached(const std::string& id) {
        return PlayfabManager::Instance()->CacheModule->GetProfileData(id);
    }
    // Builds an event that ends on 10 January 2027 at 00:00. Contributions are added in the order
    // given, on which the expected order of ties rests; an id given twice keeps its last points.
    static std::shared_ptr<TeamEventData> Event(std::vector<std::pair<std::string, int>> active,
                                                std::vector<std::pair<std::string, int>> inactive = {}) {
        auto event = std::make_shared<TeamEventData>();
        event->StartTimestamp = DateTime::Utc(2027, 1, 4).Ticks();
        event->EndTimestamp = DateTime::Utc(2027, 1, 10).Ticks();
        for (auto& [id, points] : active)
            event->ActiveContributionsMap[id] = points;
        for (auto& [id, points] : inactive)
            event->InactiveContributionsMap[id] = points;
        return event;
    }
    /// `count` named members, member i with `points(i)`, the player at `mine`.
    static std::shared_ptr<TeamEventData> Team(int count, int mine, const std::function<int(int)>& points) {
        // With `Team(3, 1, 20 - 5 * i)`, "m00" has 20 points, "me" has 15 and "m02" has 10, so 45
        // in all. A member with 0 points still gets an entry among the active contributions.
        std::vector<std::pair<std::string, int>> active;
        for (int i = 0; i < count; ++i) {
            const std::string id = i == mine ? "me" : fmt::format("m{:02}", i);
            Profile(id, i == mine ? "Ann" : fmt::format("Mate {}", i));
            active.emplace_back(id, points(i));
        }
        return Event(active);
    }
    static SocialEventPlayersData Me(std::string name) {
        SocialEventPlayersData me;
        me.id = "me";
        me.Nickname = std::move(name);
        return me;
    }
    static std::vector<std::string> Ids(const ILeaderboardViewModel& board) {
        std::vector<std::string> ids;
        for (const auto& entry : board.CurrentEntryParticipants())
            ids.push_back(entry->Id());
        return ids;
    }
    /// The feature manager with the team event alone, for a player who takes part. It starts before the backend's
    /// manager is there, which would have it wait for the player's data.
    static void StartTeamEvent() {
        // The names are copied first and removed in a second loop, so the registry's list does not
        // change while it is being walked.
        std::vector<std::string> others;
        for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
            if (feature.Name != "TeamEvent") others.emplace_back(feature.Name);
        for (const std::string& name : others)
            FeatureRegistry::Global().Remove(name);
        PfdSaveGame::Get<TeamEventState>().PlayerIsInTeamEvent = true;
        // A manager left from before is disposed of, and the new one is made only after the
        // registry and the saved state are ready.
        if (MetaFeatureManager::Instance) MetaFeatureManager::Instance->Dispose();
        Config::Initialized = true;
        MetaFeatureManager::RestoreBackendData({});
        Await(MetaFeatureManager::GetOrCreate().Initialize());
    }
    /// The team event, holding `event` with three checkpoints and the shipped contributor rewards.
    static std::shared_ptr<TeamEventManager> Running(std::shared_ptr<TeamEventData> event) {
        const auto manager = TeamEventManager::Instance();
        manager->ParseInfos();
        auto variation = std::make_shared<TeamEventDifficultyVariation>();
        // A team's total of 45 reaches 10 and 30 but not 60, which leaves two rewards granted.
        for (const int checkpoint : {10, 30, 60})
            variation->variationData.push_back({checkpoint, {{RewardType::Coin, 10}}});
        manager->CurrentDifficultyVariation = variation;
        manager->SetCurrentTeamEventData(std::move(event));
        return manager;
    }
    /// The team event's screen, opened as its badge opens it, once its board is built.
    Ref<TeamEventUI> OpenScreen() {
        const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
        const Ref<TeamEventUI> screen =
            Prefab<TeamEventUI>(std::string("screens/teamevent/screen")).Instantiate(Placement(canvas));
        TeamEventUI::OpenTeamEventWindow();
        // Opening does not finish the board at once, so its log line is awaited for up to 5
        // seconds. On a timeout the returned reference is empty, which callers must check. The
        // count must be exactly 1 and `logged` is never cleared, so this works for the first
        // opening in a test.
        if (!RunUntil([&] { return std::ranges::count(logged, "Team Event: Leaderboard UI initialized.") == 1; }, 5))
            return {};
        RunSeconds(2);
        return screen;
    }
    // A missing node counts as not shown, so a wrong path passes wherever false is expected.
    static bool Shows(const Ref<Node>& node) { return node && node->IsActive(); }
    static std::string Text(const Ref<Node>& row, const char* path) {
        return row->Find(path)->Get<TextLabel>()->GetText();
    }

    std::vector<std::string> logged;

private:
    // Declared after `logged` and so destroyed before it, which keeps the listener from writing to
    // a vector that is gone.
    std::optional<Log::Listener> _log;
};

TEST_F(TeamEventBoardTest, TheEndOfAnEventIsReportedOnceWithWhatWasPaidThoughThePlayerThenLeavesTheTeam) {
    Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
    // The periodic check is stopped before the state is set by hand, so that it cannot change the
    // state during the test.
    ConnectivityManager::Instance()->StopConnectionCheck();
    ConnectivityManager::Instance()->ToggleConnectivity(true, "test");
    Node::Create("session")->Add<EventAtStartOfSession>()->CurrentGamesOfSession = 1;
    PfdSaveGame::Get<PlayFabTeamState>().TeamName = "Garden Moles";
    const std::shared_ptr<TeamEventData> event = Team(3, 1, [](int i) { return 20 - 5 * i; });
    const auto manager = Running(event);
    // The rewards must be made available before the first can be saved as claimed. That leaves the
    // second, at 30 points, open when the event ends.
    manager->CheckIfTeamRewardsAvailable();
    manager->SaveRewardClaimed(0);
    ASSERT_TRUE(OpenScreen());
    TrackedEvents events;

    // Home after the event's end, its second checkpoint still to claim: the end is processed at each visit, from the
    // services' answer after the end, which holds the final score.
    Clock::Set(DateTime::Utc(2027, 1, 10, 9, 0));
    manager->SetCurrentTeamEventData(event);
    // The second visit must not add a second record.
    for (int visit = 0; visit < 2; ++visit)
        Await(manager->CheckGardeningEvent());
    ASSERT_TRUE(manager->HasRewardsToClaim());
    ASSERT_TRUE(PfdSaveGame::Get<TeamEventState>().PlayerIsInTeamEvent);
    // The record goes once the write that holds the end has taken.
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    // This is the player's own score, 20 - 5 * 1, and not the team's 45.
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 15);
    EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), 1);
    const Json& granted = ended[0]["rewards_granted"];
    ASSERT_EQ(granted.Size(), 2u) << "the team's 45 reach two of its three checkpoints";
    EXPECT_TRUE(granted[0]["claimed"].AsBool()) << "the first was paid";
    EXPECT_FALSE(granted[1]["claimed"].AsBool());

    // Leaving is another point at which the end could be reported. `Take` above has removed the
    // first record, so a new one would show here.
    manager->PlayerLeftTeam();
    EXPECT_THAT(events.Take("live_ops_event_ended"), testing::IsEmpty()) << "one event, one end record";
    TakeWarnings();
    TakeErrors();
}

TEST_F(TeamEventBoardTest, ListsContributorsMostFirstThenTeamMatesFromTheEventsLevelLessThoseWhoLeft) {
    Profile("ann", "Ann");
    Profile("bob", "Bob");
    Profile("cat", "Cat");
    Profile("low", "Low", EventLevel - 1);
    // "low" and "low2" have the same level, but only "low2" brings points. The pair shows that the
    // level limit applies to those without points.
    Profile("low2", "Low two", EventLevel - 1);
    Profile("quiet", "");
    Profile("gone", "Gone");
    struct Case {
        const char* name;
        std::shared_ptr<TeamEventData> event;
        std::vector<std::string> members;
        // `expected` and `points` run in parallel, in the order of the board's rows.
        std::vector<std::string> expected;
        std::vector<int> points;
    };
    // In the first case "cat" comes last with 0 points, as a named member of sufficient level.
    // "gone" is left out although the member list still has it and its 50 points are the most,
    // because they stand among the inactive contributions. The second case keeps the order of the
    // member list, which is not sorted by name.
    const Case cases[] = {
        {"ties keep the backend's order; a member low in level, without a name or a profile is left out",
         Event({{"ann", 4}, {"me", 7}, {"bob", 7}, {"low2", 2}}, {{"gone", 50}}),
         {"ann", "bob", "cat", "low", "quiet", "nobody", "gone", "me"},
         {"me", "bob", "ann", "low2", "cat"},
         {7, 7, 4, 2, 0}},
        {"nobody has brought a point", Event({}), {"bob", "ann", "me"}, {"bob", "ann", "me"}, {0, 0, 0}},
        {"without the team's list, those who brought points and the player",
         Event({{"cat", 3}}),
         {},
         {"cat", "me"},
         {3, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const TeamEventBoard board(*test.event, test.members, Cached, Me("Ann"), EventLevel, false);
        EXPECT_EQ(Ids(board), test.expected);
        std::vector<int> points;
        for (const auto& entry : board.CurrentEntryParticipants())
            points.push_back(entry->Points());
        EXPECT_EQ(points, test.points);
        ASSERT_TRUE(board.PlayerMetaEventParticipant());
        EXPECT_EQ(board.PlayerMetaEventParticipant()->Id(), "me");
        // The index counts from 0: the player is at 0, 2 and 1 in the three cases.
        EXPECT_EQ(board.PlayerIndex(), int(std::ranges::find(test.expected, "me") - test.expected.begin()));
    }

    // The player's row shows the name that the device knows, which the backend may not have yet.
    Profile("me", "Old name");
    // "stranger" has a point but no cached profile, so even a contributor is dropped when there is
    // nothing to show for it.
    const TeamEventBoard renamed(*Event({{"stranger", 1}, {"me", 2}}), {}, Cached, Me("New name"), EventLevel, false);
    EXPECT_THAT(Ids(renamed), ElementsAre("me"));
    EXPECT_EQ(renamed.PlayerMetaEventParticipant()->Name(), "New name");
}

TEST_F(TeamEventBoardTest, RowsWithoutPointsWearNoMedalAndEarnNothingAndTheRewardShrinksDownThePlaces) {
    // Places count from 1 here. Together with the 0.9 checked below for the second place, the
    // scale falls by a tenth for each of the first three places; the tenth is still at 0.7 and the
    // eleventh drops to 0.6.
    EXPECT_EQ(TeamEventLeaderboardCell::GetRewardScale(1), 1.0f);
    EXPECT_EQ(TeamEventLeaderboardCell::GetRewardScale(3), 0.8f);
    EXPECT_EQ(TeamEventLeaderboardCell::GetRewardScale(10), 0.7f);
    EXPECT_EQ(TeamEventLeaderboardCell::GetRewardScale(11), 0.6f);

    // Two contributors, then three who have brought nothing: places 2 and 3 of them earn no gift.
    const auto event = Team(5, 4, [](int i) { return i < 2 ? 10 - i : 0; });
    Running(event);
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas", "children": [
        { "use": "screens/teamevent/list", "anchor": "center", "size": [1000, 900] } ]})");
    const Ref<UITeamEventLeaderboard> list = canvas->GetInChildren<UITeamEventLeaderboard>(Search::IncludeInactive);
    list->Initialize(
        std::make_shared<TeamEventBoard>(*event, std::vector<std::string>{}, Cached, Me("Ann"), EventLevel, false),
        false);
    RunSeconds(2);
    const std::vector<UILeaderboard::Row>& rows = list->OrderedParticipantItems();
    // The list may hold more rows than the event has members, so only the first five are looked
    // at.
    ASSERT_GE(rows.size(), 5u);
    for (size_t place = 0; place < 5; ++place) {
        SCOPED_TRACE(place + 1);
        const Ref<Node> row = rows[place]->GetNode();
        const bool brought = place < 2;
        // The medal is hidden by a fully transparent tint and the gift by switching its node off,
        // hence the two kinds of check.
        EXPECT_EQ(row->Find("content/card/medal")->Get<Image>()->Tint.a > 0, brought);
        EXPECT_EQ(Shows(row->Find("content/card/gift")), brought);
        EXPECT_EQ(Text(row, "content/card/rank"), std::to_string(place + 1));
    }
    EXPECT_NEAR(rows[1]->GetNode()->Find("content/card/gift")->LocalScale().x, 0.9f, 1e-4);
    const Ref<Node> label = list->GetNode()->Find("scroll/content/noPoints");
    ASSERT_TRUE(Shows(label));
    // Rows and label are siblings in the scrolled content, so an index one below the third row's
    // puts the label between the second and the third.
    EXPECT_EQ(label->SiblingIndex() + 1, rows[2]->GetNode()->SiblingIndex()) << "the line stands above the third row";
    const auto words = [&] { return label->GetInChildren<TextLabel>(Search::IncludeInactive)->GetText(); };
    EXPECT_EQ(words(), "Still to bring a flower") << "it heads those below, not the flowers above it";

    // Only a team that has brought nothing at all reads that it has no flowers.
    const auto none = Team(3, 1, [](int) { return 0; });
    Running(none);
    list->Initialize(
        std::make_shared<TeamEventBoard>(*none, std::vector<std::string>{}, Cached, Me("Ann"), EventLevel, false),
        false);
    // The same list is initialised a second time, so `label` and `rows` from above are used again
    // and must now show the new event.
    RunSeconds(2);
    ASSERT_TRUE(Shows(label));
    EXPECT_EQ(label->SiblingIndex() + 1, rows[0]->GetNode()->SiblingIndex());
    EXPECT_EQ(words(), "No flowers yet");
}

TEST_F(TeamEventBoardTest, ThePlayersRowIsPinnedAtTheEdgeItLeftAndTheBoardOpensOnTheTop) {
    // Forty members; the player brought one flower and stands 35th.
    const auto event = Team(40, 34, [](int i) { return 40 - i; });
    // Points fall from 40 to 1 without a tie, so the player at index 34 has a definite place, the
    // 35th.
    Running(event);
    const Ref<TeamEventUI> screen = OpenScreen();
    ASSERT_TRUE(screen);
    const Ref<UITeamEventLeaderboard> list = screen->GetNode()->GetInChildren<UITeamEventLeaderboard>();
    const Ref<ScrollView> scroll = list->GetNode()->GetInChildren<ScrollView>();
    const Ref<Node> pinned = list->PlayerCellOutsideView()->GetNode();
    const Ref<Node> top = list->GetNode()->Find("topPosition"), bottom = list->GetNode()->Find("bottomPosition");
    // A vertical position of 1 is the top of the list and 0 the bottom.
    EXPECT_NEAR(scroll->VerticalPosition(), 1, 1e-3) << "the best first";
    ASSERT_TRUE(Shows(pinned)) << "the player's row is below the view";
    EXPECT_NEAR(pinned->Position().y, bottom->Position().y, 1);
    EXPECT_EQ(Text(pinned, "content/card/rank"), "35");

    // At the very bottom the player's row, with five more below it, has left the view at the upper
    // edge, so the pinned copy must change sides.
    scroll->SetVerticalPosition(0);
    RunFrames(3);
    ASSERT_TRUE(Shows(pinned)) << "now above the view";
    EXPECT_NEAR(pinned->Position().y, top->Position().y, 1);

    // Takes the index from 0, so 34 brings the row of rank 35 into view, and the pinned copy must
    // go.
    scroll->SetVerticalPosition(list->GetNormalizedScrollPositionForItem(34));
    RunFrames(3);
    EXPECT_FALSE(Shows(pinned)) << "the real row is in view";

    // Reopened, the board is at its top again.
    screen->Close();
    RunSeconds(1);
    TeamEventUI::OpenTeamEventWindow();
    RunSeconds(1);
    EXPECT_NEAR(scroll->VerticalPosition(), 1, 1e-3);
    // Closing and reopening used the board already built, so the line of its making was logged
    // only once.
    EXPECT_EQ(std::ranges::count(logged, "Team Event: Leaderboard UI initialized."), 1);
}

TEST_F(TeamEventBoardTest, ARefreshAskedWhileOneRunsComesOnceAfterItAndOneAskedWhileHiddenWaitsForTheOpening) {
    const auto event = Team(12, 3, [](int i) { return 12 - i; });
    Running(event);
    const Ref<TeamEventUI> screen = OpenScreen();
    ASSERT_TRUE(screen);
    // The line is logged when a refresh really starts, so a request that is put off does not count
    // yet.
    const auto refreshes = [&] { return std::ranges::count(logged, "Team Event: Refreshing the leaderboard UI."); };
    EXPECT_EQ(refreshes(), 1);

    // The first call starts at once and makes the count 2. The other two come while it runs and
    // are merged into one, which makes it 3 and not 4.
    screen->RefreshLeaderboard();
    screen->RefreshLeaderboard();
    screen->RefreshLeaderboard();
    EXPECT_EQ(refreshes(), 2) << "the later ones wait for the list";
    RunSeconds(2);
    EXPECT_EQ(refreshes(), 3) << "and come once";
    const Ref<UITeamEventLeaderboard> list = screen->GetNode()->GetInChildren<UITeamEventLeaderboard>();
    // The player is member 3 of a team whose points fall by one from member to member, so row 3 is
    // theirs after the merged refresh too.
    EXPECT_EQ(Text(list->OrderedParticipantItems()[3]->GetNode(), "content/card/nickname/defaultName"), "Ann");

    // A team mate's new name arrives while the board is closed: it shows at the next opening.
    screen->Close();
    RunSeconds(1);
    Profile("m00", "Zed");
    // On a closed screen the request only sets `RefreshOnOpen`; the unchanged count shows that no
    // refresh ran.
    screen->RefreshOrInitTeamEventUI();
    EXPECT_TRUE(screen->RefreshOnOpen);
    EXPECT_EQ(refreshes(), 3);
    TeamEventUI::OpenTeamEventWindow();
    RunSeconds(2);
    // The opening carries out the waiting refresh once and clears the flag, so a later opening
    // does not repeat it.
    EXPECT_EQ(refreshes(), 4);
    EXPECT_FALSE(screen->RefreshOnOpen);
    // "m00" has the most points, 12, so the new name must be in the first row.
    EXPECT_EQ(Text(list->OrderedParticipantItems()[0]->GetNode(), "content/card/nickname/defaultName"), "Zed");

    // So does the player's own, saved in the profile.
    UIProfile::ProfileSaved.Raise();
    // The flag was false a moment ago, so it is the raised event that sets it.
    EXPECT_TRUE(screen->RefreshOnOpen);
}

} // namespace
} // namespace pitfold
