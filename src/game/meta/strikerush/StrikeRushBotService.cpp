#include "game/meta/strikerush/StrikeRushBotService.h"

#include "core/text/Text.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/util/async/Timer.h"

namespace pitfold {

StrikeRushBotService::StrikeRushBotService(std::shared_ptr<StrikeRushModel> model,
                                           std::shared_ptr<SocialEventPlayersData> playerData,
                                           std::shared_ptr<IBotProfileService> profileService,
                                           std::shared_ptr<IBotArchetypeRepository> archetypeRepository,
                                           std::function<void(const StrikeRushOutcomes&)> onRankChanged)
    : BaseFeatureBotService(std::move(profileService), std::move(archetypeRepository)),
      _model(std::move(model)),
      _onRankChanged(std::move(onRankChanged)),
      _playerData(std::move(playerData)) {
    _lastKnownPlayerRank = _model->LastLeaderboardRank;
    // No bot exists yet, so this finds no board: the first check once they do reports the rank of now as a change.
    OnInternalTick();
    for (const BotArchetypeConfig& archetype : _model->BotConfig.BotArchetypesUsed) {
        _cachedArchetypeConfig.try_emplace(archetype.BotID, archetype);
        if (!archetype.AdditionalParameters.empty())
            _initialPointsByBotId.try_emplace(archetype.BotID, archetype.AdditionalParameters.front().InitialPoints);
    }
    SetupBots();
    if (!GeneratedBots.empty() && _onRankChanged) StartRankTimer();
}

StrikeRushBotService::~StrikeRushBotService() {
    StopRankTimer();
}

void StrikeRushBotService::StartRankTimer() {
    _rankCheckTimer = Timer::StartNew(CheckRankIntervalSeconds);
    _rankCheckTimer->OnTimerFinished.Subscribe(Owner(_rankCheckTimer.get()), [this] {
        OnInternalTick();
        if (_rankCheckTimer) _rankCheckTimer->StartTimer(CheckRankIntervalSeconds);
    });
}

void StrikeRushBotService::StopRankTimer() {
    if (!_rankCheckTimer) return;
    _rankCheckTimer->OnTimerFinished.Clear();
    _rankCheckTimer->StopTimer();
    _rankCheckTimer.reset();
}

void StrikeRushBotService::ForceTick() {
    OnInternalTick();
}

void StrikeRushBotService::OnInternalTick() {
    if (const std::optional<StrikeRushOutcomes> outcome = CheckPlayerRank(_model->Points); outcome && _onRankChanged)
        _onRankChanged(*outcome);
}

int StrikeRushBotService::CurrentMinute() const {
    return int((StrikeRushProxy::GetSecuredDateTime() - _model->StartDate).TotalMinutes());
}

std::optional<StrikeRushOutcomes> StrikeRushBotService::CheckPlayerRank(int playerPoints) {
    const int rank = GetPlayerRank(playerPoints);
    if (rank == _lastKnownPlayerRank) return std::nullopt;
    _lastKnownPlayerRank = rank;
    const int rewardRows = int(_model->LeaderboardConfig.Config.size());
    return StrikeRushOutcomes{.OutcomeType = StrikeRushOutcomeType::LeaderboardRankChanged,
                              .LeaderboardRank = rank,
                              .HasVisibleLeaderboardRewards = rank >= 0 && rank < rewardRows};
}

int StrikeRushBotService::GetPlayerRank(int playerPoints) const {
    return GetPlayerRank(playerPoints, CurrentMinute());
}

int StrikeRushBotService::GetPlayerRank(int playerPoints, int minute) const {
    const auto board = TryGetLeaderboardAtMinuteIncludingPlayer(minute, playerPoints);
    return board ? board->second : -1;
}

std::optional<SocialEventPlayers> StrikeRushBotService::GetLeaderboardAtCurrentMinute(int playerPoints) const {
    auto board = TryGetLeaderboardAtMinuteIncludingPlayer(CurrentMinute(), playerPoints);
    if (!board) return std::nullopt;
    return std::move(board->first);
}

std::optional<SocialEventPlayers> StrikeRushBotService::GetLeaderboardAtMinute(int minute) const {
    auto board = TryGetLeaderboardAtMinuteIncludingPlayer(minute, 0);
    if (!board) return std::nullopt;
    return std::move(board->first);
}

std::optional<std::pair<SocialEventPlayers, int>>
StrikeRushBotService::TryGetLeaderboardAtMinuteIncludingPlayer(int minute, int playerPoints) const {
    std::optional<SocialEventPlayers> bots = TryGetLeaderboardAtMinute(minute);
    if (!bots || !_playerData) return std::nullopt;
    SocialEventPlayers board = std::move(*bots);
    const std::shared_ptr<SocialEventPlayersData> player = _playerData->CreateCopy();
    player->Score = playerPoints;
    player->SetIsLocalPlayer(true);
    board.push_back(player);
    // On equal points the player comes first, then ids as text.
    std::ranges::stable_sort(board, [&](const auto& a, const auto& b) {
        if (a->Score != b->Score) return a->Score > b->Score;
        const bool aIsPlayer = a == player, bIsPlayer = b == player;
        if (aIsPlayer != bIsPlayer) return aIsPlayer;
        return a->id < b->id;
    });
    const auto found = std::ranges::find(board, player);
    return std::pair(std::move(board), int(found - board.begin()));
}

std::vector<int> StrikeRushBotService::GetBotScoresSkippingPlayer(const std::vector<int>& indexes) const {
    const auto board = TryGetLeaderboardAtMinuteIncludingPlayer(CurrentMinute(), _model->Points);
    std::vector<int> scores;
    for (const int index : indexes) {
        if (!board || index < 0) {
            scores.push_back(0);
            continue;
        }
        const int position = board->second >= 0 && index >= board->second ? index + 1 : index;
        scores.push_back(position < int(board->first.size()) ? board->first[size_t(position)]->Score : 0);
    }
    return scores;
}

BotSimulationConfig StrikeRushBotService::CreateBotSimulationConfig() {
    const auto ticks = uint64_t(_model->StartDate.Ticks());
    return {.StartDateUtc = _model->StartDate,
            .EndDateUtc = _model->EndDate,
            .Bots = GetBotInstanceConfigs(),
            .Seed = int(uint32_t(ticks) ^ uint32_t(ticks >> 32)),
            .PlayerJoinTime = 0};
}

std::vector<BotInstanceConfig> StrikeRushBotService::GetBotInstanceConfigs() const {
    std::vector<BotInstanceConfig> instances;
    const DifficultyConfig* band =
        _model->LeaderboardTiersConfig.GetDifficultyConfigForLevel(_model->PlayerLevelWhenEnroll + 1);
    if (!band) return instances;
    const StrikeRushBotConfig& bots = _model->BotConfig;
    const int startMinute =
        bots.ProgressAtEventStart
            ? 0
            : std::max(0, int((DateTime::FromUnixSeconds(_model->EnrollmentDate) - _model->StartDate).TotalMinutes()));
    const std::vector<int> archetypes =
        band->GetBotsArchetypesByDifficulty(_model->CurrentDifficultyBotTier, _model->OpponentsCount);
    for (size_t i = 0; i < archetypes.size(); ++i) {
        if (!_cachedArchetypeConfig.contains(archetypes[i])) continue;
        const BotParticipantConfig* parameters = bots.GetParticipantConfigForBotId(archetypes[i]);
        instances.push_back(
            {.BotId = std::to_string(i + 1),
             .ArchetypeId = std::to_string(archetypes[i]),
             .StartMinute = startMinute,
             .SessionPolicy = {.GuaranteedAtStart = parameters && parameters->SessionAtStart,
                               .GuaranteedAtEnd = parameters && parameters->SessionAtEnd,
                               .ApplyLateJoinScaling = true,
                               .SessionModifierThresholdMinutes = bots.SessionModifierThresholdHours * 60}});
    }
    return instances;
}

BaseFeatureBotService::PointsByMinute StrikeRushBotService::CalculatePoints(const BotProgression& progression) {
    PointsByMinute points;
    if (progression.ArchetypeId.empty()) {
        StrikeRushLogger::LogError("[Bots] Missing ArchetypeId for bot: " + progression.BotId);
        return points;
    }
    const std::optional<int> archetype = Text::ParseInt(progression.ArchetypeId);
    if (!archetype) {
        StrikeRushLogger::LogError("[Bots] ArchetypeId '" + progression.ArchetypeId + "' is not a valid integer");
        return points;
    }
    if (!_cachedArchetypeConfig.contains(*archetype)) {
        StrikeRushLogger::LogError("[Bots] ArchetypeId '" + progression.ArchetypeId + "' not found in cache");
        return points;
    }
    if (progression.Matches.empty()) return points;

    const auto initial = _initialPointsByBotId.find(*archetype);
    int total = initial == _initialPointsByBotId.end() ? 0 : initial->second;
    if (progression.Matches.front().Minute != 0) points[0] = total;
    const std::vector<int>& ladder = _model->MultiplierValues;
    int streak = 0;
    for (const BotMatchResult& match : progression.Matches) {
        if (match.IsWin) {
            if (!ladder.empty()) total += ladder[size_t(std::min(streak, int(ladder.size()) - 1))];
            ++streak;
        } else {
            streak = 0;
        }
        points[match.Minute] = total;
    }
    return points;
}

} // namespace pitfold
