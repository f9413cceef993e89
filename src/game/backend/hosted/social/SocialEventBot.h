#pragma once

#include "game/backend/hosted/social/SocialEventConfig.h"
#include "game/backend/hosted/social/SocialEventData.h"

namespace pitfold {

/// The star tournament's opponents. Each follows a plan of play sessions that the event's seed fixes, so that its score
/// is a function of the time. One of these is made for each operation; a configuration that lacks a level throws.
class SocialEventBot {
public:
    explicit SocialEventBot(std::string eventId) { LoadConfig(std::move(eventId)); }

    void LoadConfig(std::string eventId);

    /// The number of brackets when the player's level is in none.
    int GetLevelbracket() const;
    /// The next tournament's tier, from 1.
    int GetDifficultyTiers(int indexLevel) const;
    void SaveDifficultyTiers() const;
    TiersConfigBot GetDifficultyTiersConfig() const;
    TiersConfigBot GetDifficultyTiersConfig(int levelBracker, int difficultyTiers) const;
    /// Strongest first.
    std::vector<int> GetBotLevelList(int nbOpponents) const;

    /// Also saves the tier that they were made for.
    void AddOpponents(SocialEventPlayers& players, int count) const;
    /// The same for a board made again while its tournament runs: the opponents are of the tier that its start saved,
    /// and nothing is saved again, so that the next tournament's tier moves on from this one once, as it would have.
    void AddOpponentsOfTheSavedTier(SocialEventPlayers& players, int count) const;
    void UpdateBots() const;

    int GetBotPoints(int botLevel, int pointVariance) const;
    /// At that minute of the event, or now if it is below 1.
    int GetBotPoints(SocialEventData& eventData, int botLevel, int pointVariance, int forcedTime) const;
    /// The score that each level aims at in a tournament of so many hours: [hours][level - 1].
    std::vector<std::vector<int>> GenerateTargetScoreMatrix() const;
    static int CalculatePointsAtSpecificTime(const std::vector<int>& sessionStartingTimes,
                                             const std::vector<int>& sessionDuration, float firstSessionPoints,
                                             float nextSessionPoints, float averagePointsPerMinutes, int time);

    BotConfigV3 BotConfigs;
    pitfold::BotDifficultyConfigs BotDifficultyConfigs;

private:
    const std::vector<TiersConfigBot>& TiersOf(int bracket) const;
    void AddOpponentsOfLevels(SocialEventPlayers& players, const std::vector<int>& levels) const;
    int TargetScore(int hours, size_t levelIndex) const;

    std::string _eventId;
};

} // namespace pitfold
