/*
 * Feeds the same three rewards, a coin, an unknown name and a magnet, through the configuration of
 * each listed feature and checks that only the unknown one is lost. Each static reader of the
 * fixture builds a small document in its feature's own format, has the feature parse it and
 * returns the rewards of its first place, stage or milestone. One test runs the readers from a
 * table that also holds the line each feature must log. Some readers overwrite remote values that
 * outlive the test, so the fixture saves them first and puts them back at the end.
 */
#include <gmock/gmock.h>

#include "game/config/Rewards.h"
#include "game/meta/battles/teambattle/TeamBattleTunables.h"
#include "game/meta/events/FlashEventConfig.h"
#include "game/meta/events/FlashEventTunables.h"
#include "game/meta/events/flashevent/FlashEventRecords.h"
#include "game/meta/events/soloevent/SoloEventConfig.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersConfig.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/chainoffers/ChainOffersStateProvider.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceTunables.h"
#include "game/meta/races/solorace/RaceSoloConfig.h"
#include "game/meta/races/solorace/RaceSoloRecords.h"
#include "game/meta/strikerush/StrikeRushConfig.h"
#include "support/BackendTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// What a configuration pays for one place, stage or milestone that lists a coin reward, then `unknown`, then a magnet.
using ReadRewards = std::function<std::vector<RewardSettings>(const std::string& unknown)>;

// The readers return an empty list where the parsed document lacks the expected entry, so a lost
// document shows as a mismatch in the test and not as a read out of range.
class UnknownRewardNamesTest : public BackendTest {
protected:
    static std::vector<RewardSettings> FlashStage(const std::string& unknown) {
        // The text is a format string: doubled braces come out as single ones, and only the lone
        // `{}` takes the name.
        FlashEventTunables::Remote::Config().SetValue(fmt::format(R"({{"Enabled": true,
            "BattleStagesDifficultyAndRewards": {{"LevelBracketConfigs": [{{"LevelMin": 0, "LevelMax": 100, "Stages": [
                {{"BotDifficulty": 1, "Rewards": [{{"Type": "Coin", "Quantity": 10}}, {{"Type": "{}", "Quantity": 1}},
                                                 {{"Type": "Bonus_Magnet", "Quantity": 2}}]}}]}}]}}}})",
                                                                  unknown));
        const FlashEventConfig config = FlashEventTunables::Config(*ABTestManager::Instance);
        EXPECT_TRUE(config.Enabled) << "the rest of the document stands";
        const auto& brackets = config.BattleStagesDifficultyAndRewards.LevelBracketConfigs;
        if (brackets.empty()) return {};
        // The bracket holds its stages in a form that needs a second parse, and that step yields
        // the rewards.
        const std::vector<FlashEventStageData> ladder = FlashEventEntry::GetParsed(brackets[0].Stages);
        return ladder.empty() ? std::vector<RewardSettings>() : ladder[0].Rewards;
    }

    // Goes without a remote value: the document is parsed straight into the configuration, and an
    // entry built on its first variation gives the checkpoints. `at(0)` throws if a level of the
    // document is missing.
    static std::vector<RewardSettings> SoloRaceCheckpoint(const std::string& unknown) {
        const auto config = FromJson<LevelBracketsUserWiseConfiguration>(Json::Parse(fmt::format(R"({{
            "LevelBracketConfigs": [{{"LevelMin": 0, "LevelMax": 100, "DifficultyVariations": [{{"Checkpoints": [
                {{"PointsRequired": 1, "Rewards": [{{"Type": "Coin", "Quantity": 10}}, {{"Type": "{}", "Quantity": 1}},
                                                  {{"Type": "Bonus_Magnet", "Quantity": 2}}]}}]}}]}}]}})",
                                                                                                 unknown)));
        const RaceSoloEntry entry(
            RaceSoloEntryData{.Configuration = config.LevelBracketConfigs.at(0).DifficultyVariations.at(0)});
        return entry.Checkpoints().empty() ? std::vector<RewardSettings>() : entry.Checkpoints()[0].Rewards;
    }

    // This race's rewards are read through its manager, so the remote value is set first, and then
    // the manager is spawned and told that the backend has loaded.
    static std::vector<RewardSettings> ClassicRacePlace(const std::string& unknown) {
        ClassicRaceTunables::Remote::Stages().SetValue(fmt::format(R"({{"stages": [{{"number": 1, "nbOpponents": 4,
            "levelsToBeat": 5, "RewardedPositions": [{{"position": 1, "reward": {{"ContainedRewards": [
                {{"Type": "Coin", "Quantity": 10}}, {{"Type": "{}", "Quantity": 1}},
                {{"Type": "Bonus_Magnet", "Quantity": 2}}]}}}}]}}]}})",
                                                                   unknown));
        const Ref<Node> node = Spawn(R"({"ClassicRaceManager": {}})");
        ClassicRaceManager::Instance()->OnPlayFabLoaded();
        // Places are counted from 0 here, while the document counts from 1, so 0 asks for the
        // entry with "position" 1. The list is kept in a local, as the manager's node is destroyed
        // before the return.
        std::vector<RewardSettings> rewards = ClassicRaceManager::Instance()->GetRewardsForPosition(0);
        node->Destroy();
        return rewards;
    }

    // The solo event has its own short names: "GC" must come out as the coin and "Magnet" as the
    // bonus magnet, so that the result equals that of the other readers.
    static std::vector<RewardSettings> SoloEventMilestone(const std::string& unknown) {
        const auto tables = SoloEventConfigParameters::ParseConfigurations(fmt::format(R"({{"Configurations": [
            {{"Checkpoints": [{{"PointsRequired": 20, "Rewards": [{{"id": "GC", "qty": 10}}, {{"id": "{}", "qty": 1}},
                                                              {{"id": "Magnet", "qty": 2}}]}}]}}]}})",
                                                                                       unknown));
        return tables.empty() || tables[0].MilestoneRewards.empty() ? std::vector<RewardSettings>()
                                                                    : tables[0].MilestoneRewards[0];
    }

    static std::vector<RewardSettings> ChainOfferSlotRewards(const std::string& unknown) {
        ChainOffersConfigObject config;
        // A Monday of an odd week, which the shipped weekly layout gives the first chain.
        config.StartDate = DateTime::Utc(2025, 6, 16, 8);
        config.EndDate = config.StartDate.AddDays(7);
        config.ChainOffersConfigs.push_back(FromJson<ChainOffersConfigObjectByLayout>(
            Json::Parse(fmt::format(R"({{"ChainOfferId": "C", "Slots": [{{"Type": "Free", "Rewards": [
                {{"RewardType": "Coin", "Quantity": 10}}, {{"RewardType": "{}", "Quantity": 1}},
                {{"RewardType": "Bonus_Magnet", "Quantity": 2}}]}}]}})",
                                    unknown))));
        // The slots are made in the saved state and not in the configuration, so the rewards are
        // read back from the state's first slot.
        ChainOffersState& state = PfdSaveGame::Get<ChainOffersState>();
        ChainOffersStateProvider::CreateNewEventState(state, config);
        return state.Slots.empty() ? std::vector<RewardSettings>() : state.Slots[0]->RewardSettingsList();
    }

    /// The strike rush's configuration with one checkpoint and one rank, each paying `rewards`.
    static std::optional<StrikeRushConfigObject> StrikeRush(const std::string& rewards) {
        // Gives 53 ones joined by underscores, the first here and 52 from the loop, so every week
        // number is covered.
        std::string weeks = "1";
        for (int week = 1; week < 53; ++week)
            weeks += "_1";
        // `rewards` goes into both documents as it stands, so it must be a complete JSON array.
        return StrikeRushConfigProcessor::GetConfig(
            {.DateAndDuration = "1_0_168",
             .WeekAppearance = weeks,
             .MultiplierValues = "1",
             .SoloMilestones = fmt::format(R"({{"Checkpoints": [{{"PointsRequired": 5, "Rewards": {}}}]}})", rewards),
             .LeaderboardConfig = fmt::format(R"({{"LeaderboardRewards": [{{"Rank": 0, "Rewards": {}}}]}})", rewards),
             .Bots = "{}",
             .LeaderboardTiersConfig = "{}",
             .Today = DateTime::Utc(2025, 6, 18, 12)});
    }
    // The result already has single braces. Callers pass it on as an argument and not as a format
    // string, so those braces are not read as placeholders.
    static std::string ThreeRewards(const std::string& unknown) {
        return fmt::format(R"([{{"Type": "Coin", "Quantity": 10}}, {{"Type": "{}", "Quantity": 1}},
                              {{"Type": "Bonus_Magnet", "Quantity": 2}}])",
                           unknown);
    }
    static std::vector<RewardSettings> StrikeRushCheckpoint(const std::string& unknown) {
        const auto config = StrikeRush(ThreeRewards(unknown));
        return config && !config->SoloMilestones.empty() ? config->SoloMilestones[0].Rewards
                                                         : std::vector<RewardSettings>();
    }
    static std::vector<RewardSettings> StrikeRushRank(const std::string& unknown) {
        const auto config = StrikeRush(ThreeRewards(unknown));
        // Null without a configuration. The list is copied in the return while `config` is still
        // alive.
        const std::vector<RewardSettings>* rewards = config ? config->LeaderboardConfig.GetRewardsForRank(0) : nullptr;
        return rewards ? *rewards : std::vector<RewardSettings>();
    }

    // Shares the reward list of the strike rush readers, but takes the remote path: the value is
    // set as text and read back through the tunables.
    static std::vector<RewardSettings> TeamBattleRank(const std::string& unknown) {
        TeamBattleTunables::Remote::LeaderboardConfig().SetValue(
            fmt::format(R"({{"LeaderboardRewards": [{{"Rank": 0, "Rewards": {}}}]}})", ThreeRewards(unknown)));
        const LeaderboardConfig config =
            TeamBattleTunables::TeamBattlePlayerLeaderboardConfig(*ABTestManager::Instance);
        const std::vector<RewardSettings>* rewards = config.GetRewardsForRank(0);
        return rewards ? *rewards : std::vector<RewardSettings>();
    }

    // Restores the three values that the flash event, classic race and team battle readers
    // overwrite. The other readers set no remote value.
    ~UnknownRewardNamesTest() override {
        FlashEventTunables::Remote::Config().SetValue(_flash);
        ClassicRaceTunables::Remote::Stages().SetValue(_classicRace);
        TeamBattleTunables::Remote::LeaderboardConfig().SetValue(_teamBattle);
    }

private:
    // Read when the fixture is built, before a reader can overwrite the value; the same holds for
    // the two below.
    const std::string _flash = FlashEventTunables::Remote::Config().Value();
    const std::string _classicRace = ClassicRaceTunables::Remote::Stages().Value();
    const std::string _teamBattle = TeamBattleTunables::Remote::LeaderboardConfig().Value();
};

TEST_F(UnknownRewardNamesTest, ARewardOfAnUnknownNameIsLeftOutWithItsLineAndTheOthersStay) {
    struct Case {
        const char* Configuration;
        ReadRewards Read;
        /// Empty where the reward is dropped without a word.
        std::string Line;
    };
    // The wording differs by feature, and the solo event alone has no line to expect.
    const Case cases[] = {
        {"flash event stage", FlashStage, R"(Unidentified reward of type "NotAReward".)"},
        {"solo race checkpoint", SoloRaceCheckpoint, R"([Race Solo] Unidentified reward of type "NotAReward".)"},
        {"classic race place", ClassicRacePlace, "[Classic Race] Failed to convert reward type: NotAReward"},
        {"solo event milestone", SoloEventMilestone, ""},
        {"chain offer slot", ChainOfferSlotRewards, "Invalid RewardType: NotAReward for Slot 0"},
        {"strike rush checkpoint", StrikeRushCheckpoint, R"(Unidentified reward of type "NotAReward".)"},
        {"strike rush rank", StrikeRushRank, R"(Unidentified reward of type "NotAReward".)"},
        {"team battle rank", TeamBattleRank, R"(TeamBattle: Unidentified reward of type "NotAReward".)"},
    };
    for (const Case& test : cases) {
        // Empties what earlier rows have logged, so that the lines checked below come from this
        // row's reader.
        TakeErrors();
        TakeWarnings();
        // Order and number must match too: coin 10, then magnet 2, with nothing left in the place
        // of the unknown reward of quantity 1.
        EXPECT_THAT(test.Read("NotAReward"),
                    ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 10},
                                RewardSettings{.Type = RewardType::Bonus_Magnet, .Quantity = 2}))
            << test.Configuration;
        // Errors and warnings are put together, so a row need not say at which of the two
        // severities its feature reports.
        std::vector<std::string> lines = TakeErrors();
        for (std::string& warning : TakeWarnings())
            lines.push_back(std::move(warning));
        // The silent case needs its own check, because `Contains` fails on an empty list whatever
        // it looks for.
        if (test.Line.empty())
            EXPECT_THAT(lines, IsEmpty()) << test.Configuration;
        else
            EXPECT_THAT(lines, testing::Contains(HasSubstr(test.Line))) << test.Configuration;
    }
}

} // namespace
} // namespace pitfold
