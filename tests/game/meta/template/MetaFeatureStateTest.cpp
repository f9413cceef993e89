/*
 * Checks what a template feature saves and reads back, how its last-seen counters report changes,
 * and what its configuration takes from the remote values. States go through ToJson and FromJson,
 * so both the written members and the restored values are compared. A configuration reads remote
 * values in Init, so each test sets them first and calls Init again, or makes a new configuration,
 * after a change. Logged errors are collected with TakeErrors, which is also how a test proves
 * that nothing was logged.
 */
#include "game/config/Rewards.h"
#include "game/meta/template/MetaFeatureTestSupport.h"

namespace pitfold {
namespace {

using Kind = enum MetaFeatureResult::Kind;
using MetaFeatureStateTest = MetaFeatureTest;

TEST_F(MetaFeatureStateTest, ANewStateSavesNullsForWhatHasNotHappened) {
    const Json saved = ToJson(TestFeatureState());
    EXPECT_TRUE(saved["LastResult"].IsNull());
    EXPECT_TRUE(saved["LevelStartTime"].IsNull());
    EXPECT_EQ(saved["TotalEventsPlayed"], Json(0));
    // Contains is asked rather than IsNull, so a member written as null fails here too: these four
    // must not reach the save in any form.
    for (const char* inMemory : {"HomeScreenEnteredThisSession", "IsOnboarding", "LastAttemptTime", "FeatureId"})
        EXPECT_FALSE(saved.Contains(inMemory)) << inMemory;
}

TEST_F(MetaFeatureStateTest, AResultKeepsItsKindThroughTheFileAndTheBackend) {
    for (const Kind kind : {Kind::NoResult, Kind::Progressed, Kind::Failed, Kind::Won}) {
        TestFeatureState state;
        state.LastResult = MetaFeatureResult(kind, {At(4, 9), 7, 3});
        const Json saved = ToJson(state);
        const auto& members = saved["LastResult"].Members();
        // The exact size pins the layout to the tag and the stamp, and the ASSERT stops the test
        // before members[0] is read from an empty list.
        ASSERT_EQ(members.size(), 2u);
        EXPECT_EQ(members[0].Name, "$type") << "the tag comes first";
        EXPECT_EQ(saved["LastResult"]["$type"].AsString(), MetaFeatureResult::Tag(kind));
        // The trip goes through text with Dump and Parse, so it covers what a file would hold and
        // not just the tree in memory.
        EXPECT_EQ(FromJson<TestFeatureState>(Json::Parse(saved.Dump())).LastResult, state.LastResult);
    }
    // The full text is pinned because it is stored in saves: a renamed tag would make states that
    // hold the old one unreadable.
    EXPECT_EQ(MetaFeatureResult::Tag(Kind::Won),
              "Tarvo.Pitfold.Meta.FeatureTemplate.Base.MetaFeatureResult+Won, Tarvo.Pitfold.Runtime");

    // Only the four tags are read: another type's name, or none, makes the state unreadable.
    for (const char* tag : {"DebugState", "", "MetaFeatureResult+Won"}) {
        // Doubled braces are literal ones to fmt, so the only field filled in is the value of
        // "$type". The third tag fails because the short type name lacks the rest of the full tag.
        const Json text = Json::Parse(fmt::format(
            R"({{"LastResult": {{"$type": "{}", "Timestamp": {{"Time": "2027-01-04T09:00:00Z"}}}}}})", tag));
        EXPECT_THROW(FromJson<TestFeatureState>(text), JsonError) << tag;
    }
}

TEST_F(MetaFeatureStateTest, TwoResultsAreEqualWhenKindAndStampAre) {
    const MetaFeatureTimestamp stamp(At(4, 9), 3, 2);
    EXPECT_EQ(MetaFeatureResult(Kind::Won, stamp), MetaFeatureResult(Kind::Won, stamp));
    EXPECT_NE(MetaFeatureResult(Kind::Won, stamp), MetaFeatureResult(Kind::Failed, stamp));
    // The stamps differ in their last number alone, 2 against 3, which is enough to make the
    // results unequal.
    EXPECT_NE(MetaFeatureResult(Kind::Won, stamp), MetaFeatureResult(Kind::Won, {At(4, 9), 3, 3}));
}

TEST_F(MetaFeatureStateTest, ASaveThatWasNotMarkedAnnouncesNothing) {
    const auto state = State();
    int announced = 0;
    state->OnStateSave.Subscribe(Forever, [&] { ++announced; });
    state->TrySave();
    EXPECT_EQ(announced, 0);
    state->SetAsDirty();
    state->TrySave();
    EXPECT_EQ(announced, 1);
    // The announced save also leaves PlayerState dirty, a different state from the one that was
    // saved.
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<PlayerState>());
}

TEST_F(MetaFeatureStateTest, TheEndWindowCountsAsSeenOnlyAfterTheEnd) {
    TestFeatureState state;
    // A fresh state has no main screen time, and the zero time is not after a zero end, so nothing
    // counts as seen.
    EXPECT_FALSE(state.EndWindowShownOnce(DateTime()));
    state.MainScreenTimestamp = {At(5, 8), 0, 0};
    EXPECT_FALSE(state.EndWindowShownOnce(At(5, 8)));
    // The comparison is strict. A screen shown at 08:00 does not count for an end at 08:00, but
    // counts for an end one tick earlier.
    EXPECT_TRUE(state.EndWindowShownOnce(At(5, 8) - TimeSpan(1)));
}

// A view with nothing but an id. LastSeenInt keeps its entries by that id and not by object, so
// two views named "badge" share one.
struct ViewModel : IMetaFeatureViewModel {
    explicit ViewModel(std::string id) : id(std::move(id)) {}
    std::string ViewModelId() const override { return id; }
    std::string id;
};

TEST_F(MetaFeatureStateTest, EachViewGetsTheChangeSinceItLastLooked) {
    const ViewModel badge("badge"), screen("screen"), anotherBadge("badge");
    LastSeenInt stars(7);
    int current = 0, last = 0, delta = 0;
    // Without an entry for the view GetValues returns false, yet still writes its outputs: the
    // current value, with zero for the last value and the change.
    EXPECT_FALSE(stars.GetValues(badge, current, last, delta));
    EXPECT_EQ(std::tie(current, last, delta), std::tuple(7, 0, 0));

    stars.CacheLastSeen(badge);
    stars.SetCurrent(12);
    EXPECT_TRUE(stars.GetValues(anotherBadge, current, last, delta)) << "one id, one entry";
    // The badge cached 7 and the value is now 12, so the change is 12 - 7 = 5.
    EXPECT_EQ(std::tie(current, last, delta), std::tuple(12, 7, 5));
    EXPECT_FALSE(stars.GetValues(screen, current, last, delta));

    stars.ClearDirty();
    stars.ClearLastSeen(screen);
    EXPECT_TRUE(stars.IsDirty()) << "even with nothing to clear";

    // Read back, it remembers and counts as changed.
    TestFeatureState state;
    state.Stars = stars;
    // The flag is cleared before writing, so the dirty flag found after reading comes from the
    // reading itself.
    state.Stars.ClearDirty();
    const auto read = FromJson<TestFeatureState>(ToJson(state));
    EXPECT_EQ(read.Stars.GetLastSeen(badge), 7);
    EXPECT_EQ(read.Stars.Current(), 12);
    EXPECT_TRUE(read.Stars.IsDirty());

    // A flag's change is the new value minus the old, counted as 1 and 0: turning on gives 1,
    // turning off gives -1, and staying on gives 0.
    const std::tuple<bool, bool, int> flags[] = {{true, false, 1}, {false, true, -1}, {true, true, 0}};
    for (const auto& [now, before, expected] : flags) {
        LastSeenBool flag(before);
        flag.CacheLastSeen(badge);
        flag.SetCurrent(now);
        bool currentFlag = false, lastFlag = false;
        int change = 0;
        flag.GetValues(badge, currentFlag, lastFlag, change);
        EXPECT_EQ(change, expected);
    }
}

TEST_F(MetaFeatureStateTest, TheConfigurationReadsTheFeaturesRemoteValues) {
    // With nothing set, a feature is off and could never run.
    auto config = std::make_shared<MetaFeatureConfig>();
    // Another feature's id is used because the fixture has already set remote values for
    // TEAM_GARDENING.
    config->Init(FeatureId::TeamBattle);
    EXPECT_FALSE(config->IsEnabled);
    EXPECT_EQ(config->MinLevel, std::numeric_limits<int>::max());
    EXPECT_EQ(config->Cooldown, 30);
    EXPECT_EQ(config->BadgePosition.Column, ColumnType::Right);

    // The one-shot mode is a set of flags, and 2 turns on Won without Failed.
    Remote("_ONE_SHOT_MODE", 2);
    Remote("_ONBOARDING_MODE", 3);
    config = MakeConfig();
    EXPECT_TRUE(HasFlag(config->OneShotMode, MetaFeatureConfigOneShotMode::Won));
    EXPECT_FALSE(HasFlag(config->OneShotMode, MetaFeatureConfigOneShotMode::Failed));
    EXPECT_EQ(config->OnboardingMode, MetaFeatureOnboardingMode::LevelEvent);
    EXPECT_EQ(config->StartDateAndDuration.size(), 1u);

    // A schedule that does not parse is logged, and leaves the feature without a configuration.
    Remote("_START_DATE_AND_DURATION", std::string("5_8"));
    // The value "5_8" has two parts where the fixture's "1_8_24" has three. Init throws, and the
    // exception leaves MakeConfig before it can return a half-filled configuration.
    EXPECT_THROW(MakeConfig(), std::invalid_argument);
    const auto errors = TakeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], testing::HasSubstr("Invalid StartDateAndDuration format"));
}

TEST_F(MetaFeatureStateTest, ABadgeThatTheRemoteDocumentLeavesOutStandsWhereItsFeatureSays) {
    struct Placed final : MetaFeatureConfig {
        std::optional<MetaFeatureBadgePosition> DefaultBadgePosition() const override {
            return MetaFeatureBadgePosition{.Column = ColumnType::Right, .Priority = 7};
        }
    };
    // The document has a row for another feature only, so this one falls back to
    // DefaultBadgePosition, and does so without logging an error.
    DVR::MetaFeatureBadgesConfig().SetValue(R"({"team_battle": {"column": "right", "priority": 3}})");
    Placed placed;
    placed.Init(Id);
    EXPECT_EQ(placed.BadgePosition.Column, ColumnType::Right);
    EXPECT_EQ(placed.BadgePosition.Priority, 7);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>());
    // A feature that gives no place stands first, and says why.
    EXPECT_EQ(MakeConfig()->BadgePosition.Priority, 0);
    EXPECT_EQ(TakeErrors().size(), 1u);

    // A row of the document still decides.
    DVR::MetaFeatureBadgesConfig().SetValue(R"({"team_gardening": {"column": "left", "priority": 2}})");
    // The same object is initialized again, so the row's left and 2 must replace the right and 7
    // kept from the first Init.
    placed.Init(Id);
    EXPECT_EQ(placed.BadgePosition.Column, ColumnType::Left);
    EXPECT_EQ(placed.BadgePosition.Priority, 2);
}

} // namespace
} // namespace pitfold
