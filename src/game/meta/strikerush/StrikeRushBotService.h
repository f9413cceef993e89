#pragma once

#include "game/backend/hosted/social/bots/BaseFeatureBotService.h"
#include "game/meta/strikerush/StrikeRushOutcomes.h"

namespace pitfold {

class Timer;

/// The strike rush's board: opponents simulated by the shared bot system from the event's start, tier and rules, so
/// that every device sees the same ones, scored by the event's ladder, with the player put in among them.
class StrikeRushBotService final : public BaseFeatureBotService {
public:
    static constexpr float CheckRankIntervalSeconds = 60;

    /// `onRankChanged` hears each change that the periodic check finds; a service made only to rank a finished
    /// event passes none, and runs no check.
    StrikeRushBotService(std::shared_ptr<StrikeRushModel> model, std::shared_ptr<SocialEventPlayersData> playerData,
                         std::shared_ptr<IBotProfileService> profileService,
                         std::shared_ptr<IBotArchetypeRepository> archetypeRepository,
                         std::function<void(const StrikeRushOutcomes&)> onRankChanged);
    ~StrikeRushBotService() override;

    void ForceTick();
    /// A rank outcome when the rank has changed since the last check.
    std::optional<StrikeRushOutcomes> CheckPlayerRank(int playerPoints);
    /// From 0; -1 without a board.
    int GetPlayerRank(int playerPoints) const;
    int GetPlayerRank(int playerPoints, int minute) const;
    std::optional<SocialEventPlayers> GetLeaderboardAtCurrentMinute(int playerPoints) const;
    std::optional<SocialEventPlayers> GetLeaderboardAtMinute(int minute) const;
    /// The board with the player in it, best first, and the player's place.
    std::optional<std::pair<SocialEventPlayers, int>> TryGetLeaderboardAtMinuteIncludingPlayer(int minute,
                                                                                               int playerPoints) const;
    /// The opponents' scores at those places, counted without the player; 0 where there is none.
    std::vector<int> GetBotScoresSkippingPlayer(const std::vector<int>& indexes) const;
    void StopRankTimer();
    void UpdatePlayerData(std::shared_ptr<SocialEventPlayersData> data) { _playerData = std::move(data); }
    int CurrentMinute() const;

protected:
    PointsByMinute CalculatePoints(const BotProgression& progression) override;
    BotSimulationConfig CreateBotSimulationConfig() override;

private:
    std::vector<BotInstanceConfig> GetBotInstanceConfigs() const;
    void OnInternalTick();
    void StartRankTimer();

    int _lastKnownPlayerRank = -1;
    std::shared_ptr<Timer> _rankCheckTimer;
    std::shared_ptr<StrikeRushModel> _model;
    std::function<void(const StrikeRushOutcomes&)> _onRankChanged;
    std::shared_ptr<SocialEventPlayersData> _playerData;
    std::map<int, BotArchetypeConfig> _cachedArchetypeConfig;
    std::map<int, int> _initialPointsByBotId;
};

} // namespace pitfold
