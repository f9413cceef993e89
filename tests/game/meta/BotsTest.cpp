/*
 * These tests pin what the bot code yields for fixed seeds and inputs: session starts, match
 * totals, sizes of late joins and standings at given minutes. One group goes through the static
 * BotsSystemProxy, whose repository must be filled by Initialize before progressions are asked
 * for, and another gives the engine a repository of its own. The pooled system is instead read
 * through the global Clock. A last test checks which text a reward icon shows for a kind of
 * reward.
 */
#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/social/bots/BotTunables.h"
#include "game/backend/hosted/social/bots/PooledLeaderboardBotSystem.h"
#include "game/config/Rewards.h"
#include "game/meta/shared/RewardIconView.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

class BotsTest : public SavedGameTest {
protected:
    const DateTime start = DateTime::Utc(2027, 1, 4, 8);
    const DateTime end = start.AddDays(1);
};

// Leaderboards are rebuilt from their seed, so any change of these numbers changes events that are running.
TEST_F(BotsTest, ASeedGivesAFixedHistoryWhichASkippedBotDoesNotShift) {
    // The repository is shared static state, so it is filled before CalculateBotProgressions looks
    // up archetypes.
    BotsSystemProxy::Initialize(BotTunables::CentralBotSystemConfig(*ABTestManager::Instance));
    EXPECT_THAT(BotsSystemProxy::ArchetypeRepository->GetAll(), SizeIs(248));
    // Bot_1 names an archetype that is not there: it costs one error and yields no progression, so
    // Bot_2 ends up at index 0.
    const auto bots = BotsSystemProxy::CalculateBotProgressions(
        {start,
         end,
         {{"Bot_1", "unknown"}, {"Bot_2", "6", 0, {.GuaranteedAtStart = true, .GuaranteedAtEnd = true}}},
         12345});
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Archetype 'unknown'")));

    ASSERT_THAT(bots, SizeIs(1));
    // The event lasts 1440 minutes, so the last start, 1410, leaves exactly 30.
    EXPECT_THAT(bots[0].SessionStartMinutes, ElementsAre(0, 166, 296, 433, 567, 720, 847, 1007, 1133, 1302, 1410));
    EXPECT_THAT(bots[0].ToString(), HasSubstr("Total Matches: 71 | Wins: 43 |"));
    // The sum pins which matches are won and when, without listing all 71.
    int sumOfWinningMinutes = 0;
    for (const BotMatchResult& match : bots[0].Matches)
        sumOfWinningMinutes += match.IsWin ? match.Minute : 0;
    EXPECT_EQ(sumOfWinningMinutes, 32473);
}

TEST_F(BotsTest, SessionsFitTheTimeThatIsLeft) {
    struct Case {
        int attemptMinutes, sessionLength, startMinute;
        size_t sessions, matches;
    };
    // A 30-minute session holds ten 3-minute attempts, so two sessions give 20 matches. A start at
    // minute 1420 leaves 20 minutes, too few for a session. Attempts longer than the session, or
    // of zero or negative length, keep the sessions but play no match.
    const Case cases[] = {
        {3, 30, 0, 2, 20}, {3, 30, 360, 2, 20}, {3, 30, 1080, 1, 10}, {3, 30, 1420, 0, 0},
        {40, 30, 0, 2, 0}, {0, 30, 0, 2, 0},    {-3, 30, 0, 2, 0},    {3, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const BotArchetypeRepository archetypes({{"1", 1, 1, c.attemptMinutes, c.sessionLength, 2}});
        const BotSessionPolicy lateJoin{.ApplyLateJoinScaling = true, .SessionModifierThresholdMinutes = 1440};
        // A bot without sessions must still get a progression, as at(0) throws on an empty result.
        const BotProgression bot = BotProgressionEngine::CalculateBotProgressions(
                                       {start, end, {{"b", "1", c.startMinute, lateJoin}}}, archetypes)
                                       .at(0);
        EXPECT_EQ(std::pair(bot.SessionStartMinutes.size(), bot.Matches.size()), std::pair(c.sessions, c.matches))
            << c.attemptMinutes << " " << c.sessionLength << " " << c.startMinute;
    }
}

TEST_F(BotsTest, AnUnreadableConfigurationKeepsTheLastOne) {
    BotsSystemProxy::Initialize(R"({"BotArchetypeConfigs": [{"BotID": 1, "ArchetypeParameters": [{"NUM_SESSIONS": 1}]},
        {"BotID": 2, "ArchetypeParameters": []}, {"BotID": 1, "ArchetypeParameters": [{"NUM_SESSIONS": 9}]}]})");
    for (const char* json : {"", "{", "{}"})
        BotsSystemProxy::Initialize(json);
    EXPECT_THAT(TakeErrors(), SizeIs(3));
    // The value 9 stands in the third entry, under BotID 1, yet it is found under "2".
    EXPECT_EQ(BotsSystemProxy::ArchetypeRepository->GetById("2")->NumSessions, 9);
}

TEST_F(BotsTest, ThePooledLeaderboardFollowsTheClockAndCanBeRebuilt) {
    const auto standingsAt = [&](int minute) {
        // A new system per call makes two calls for one minute a comparison of independent
        // rebuilds.
        PooledLeaderboardBotSystem bots(7, {490, 8, 490});
        bots.InitializeBots(start, end);
        Clock::Set(start.AddMinutes(minute));
        return bots.GetCurrentBots();
    };
    const auto summary = [](const SocialEventPlayers& bots) {
        std::string text;
        for (const auto& bot : bots)
            text += fmt::format("{}:{} ", bot->id, bot->Score);
        return text;
    };
    EXPECT_EQ(summary(standingsAt(1)), "Bot_1:0 Bot_2:0 Bot_3:0 ");
    EXPECT_EQ(summary(standingsAt(9)), "Bot_2:4 Bot_1:0 Bot_3:0 ");
    // Minute 2000 lies past the end at 1440, and the standings can still be read.
    EXPECT_EQ(summary(standingsAt(2000)), "Bot_2:75 Bot_1:0 Bot_3:0 ");
    EXPECT_EQ(ToJson(standingsAt(9)), ToJson(standingsAt(9)));
    EXPECT_NE(standingsAt(9)[0]->Nickname, standingsAt(9)[1]->Nickname);
}

using RewardIconTest = EngineTest;

TEST_F(RewardIconTest, ShowsTheAmountThatSuitsTheReward) {
    const Ref<RewardIconView> view = Prefab<RewardIconView>(std::string("screens/rewards/RewardIcon")).Instantiate();
    const Ref<TextLabel> amount = view->GetInChildren<TextLabel>();
    // The container comes first, so the later rewards also prove that a hidden amount is turned on
    // again.
    view->SetReward({RewardType::RewardContainer, 1, ContainerStyle::Rare});
    EXPECT_FALSE(amount->IsActive());
    const std::pair<RewardSettings, std::string> cases[] = {
        {{RewardType::Coin, 250}, "250"},
        {{RewardType::Bonus_Magnet, 3}, "x3"},
        {{RewardType::UnlimitedLives, 30}, "30 min"},
        {{RewardType::UnlimitedBonusChrono, 90}, "90 min"},
        {{RewardType::UnlimitedBonus, 15}, Strings::Format("bonus_time_minutes", 15)},
    };
    for (const auto& [reward, text] : cases) {
        view->SetReward(reward);
        EXPECT_TRUE(amount->IsActive());
        EXPECT_EQ(amount->GetText(), text);
    }
}

} // namespace
} // namespace pitfold
