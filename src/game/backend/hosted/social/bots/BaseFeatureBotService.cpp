/*
 * Turns simulated match histories into a leaderboard that can be read at any minute. SetupBots
 * runs the simulation once, pairs its results with generated profiles by position, and keeps a map
 * of points under each profile's id. TryGetLeaderboardAtMinute then only looks up and sorts, so it
 * finds nothing until SetupBots has run.
 */
#include "game/backend/hosted/social/bots/BaseFeatureBotService.h"

namespace pitfold {
namespace {

// Takes the last entry not after the minute. With {10: 1, 25: 2}, minute 9 gives 0, minute 24
// gives 1 and minute 25 gives 2.
int PointsAt(const std::map<int, int>& points, int minute) {
    const auto later = points.upper_bound(minute);
    return later == points.begin() ? 0 : std::prev(later)->second;
}

} // namespace

void BaseFeatureBotService::SetupBots() {
    const BotSimulationConfig config = CreateBotSimulationConfig();
    const std::vector<BotProgression> progressions =
        BotProgressionEngine::CalculateBotProgressions(config, *Require(_archetypeRepository, "the bot archetypes"));
    GeneratedBots = _profileService->GenerateBotProfiles(int(progressions.size()), config.Seed);
    _botPointsByMinute.clear();
    for (size_t i = 0; i < progressions.size(); ++i) {
        SocialEventPlayersData& bot = *GeneratedBots.at(i);
        bot.id = IBotProfileService::BotPrefix + std::to_string(i + 1);
        _botPointsByMinute[bot.id] = CalculatePoints(progressions[i]);
        // No key lies beyond the largest int, so this reads the final score, or 0 for a bot
        // without matches.
        bot.Score = PointsAt(_botPointsByMinute[bot.id], std::numeric_limits<int>::max());
    }
}

std::optional<SocialEventPlayers> BaseFeatureBotService::TryGetLeaderboardAtMinute(int minute) const {
    if (GeneratedBots.empty() || _botPointsByMinute.empty()) return {};
    SocialEventPlayers leaderboard;
    for (const std::shared_ptr<SocialEventPlayersData>& profile : GeneratedBots) {
        const auto points = _botPointsByMinute.find(profile->id);
        if (points == _botPointsByMinute.end()) continue;
        // Scores go into a copy, so that GeneratedBots keeps the final ones.
        const std::shared_ptr<SocialEventPlayersData> entry = profile->CreateCopy();
        entry->Score = PointsAt(points->second, minute);
        // After those with as many points, so that ties keep the order of the profiles.
        leaderboard.insert(
            std::ranges::upper_bound(leaderboard, entry->Score, std::greater(), &SocialEventPlayersData::Score), entry);
    }
    return leaderboard;
}

} // namespace pitfold
