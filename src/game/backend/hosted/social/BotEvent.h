#pragma once

#include "game/backend/hosted/social/SocialEventConfig.h"
#include "game/backend/hosted/social/SocialEventData.h"

/// Opponents of a few archetypes, who score by the hour and copy part of what the player gains.
namespace pitfold::BotEvent {

/// The archetypes of up to `nbBots` opponents.
std::vector<int> GetBotLevelList(const std::string& eventId, int botRepartitionKey, int nbBots);
/// Archetype 0 stands in for a missing one; nothing if that is missing too.
std::optional<BotConfig> GetBotConfig(const std::string& eventId, int difficulty);
/// They start with what they would have scored in `elapsedHours`.
void AddOpponents(SocialEventPlayers& players, const std::string& eventId, int botRepartitionKey, int count,
                  double elapsedHours);

/// What one opponent has earned since `lastConnexion`. `playerScore` is the player's gain, and ranks count from 0.
int CalculateScoreToAdd(const std::string& eventId, int difficulty, int64_t lastConnexion, int playerScore, int rank,
                        int playerRank);
void UpdateBots(const std::string& eventId, int playerScore);

} // namespace pitfold::BotEvent
