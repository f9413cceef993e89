#pragma once

#include "core/time/DateTime.h"
#include "game/backend/hosted/social/SocialEventConfig.h"
#include "game/backend/hosted/social/SocialEventData.h"

namespace pitfold {

/// Creates and advances the saved competitions. Features mostly go through `PlayfabSocialEventsModule`.
namespace SocialEventManager {

inline constexpr const char* RaceId = "Race";
inline constexpr const char* FlashEventId = "FlashEvent";
inline constexpr const char* StarTournamentId = "StarTournament";
/// A player who joins later than this finds the opponents already under way.
inline constexpr double LateJoinHours = 1;

/// Null when it was never created.
std::shared_ptr<SocialEventData> FindEvent(const std::string& eventId);
std::shared_ptr<SocialEventPlayersData> FindParticipant(const SocialEventPlayers& players, const std::string& id);
/// Best first. The player wins a tie, and other ties keep their order.
void SortByScore(SocialEventPlayers& players);
std::string LocalPlayerId();

/// With `useStartDate`, the opponents begin with what they would have scored since then.
void CreateSocialEvent(const std::string& eventId, int botRepartitionKey, DateTime endDate, DateTime startDate,
                       bool useStartDate, int playerInitScore, const BotsProcessors& botsProcessors,
                       std::optional<int> opponentsCountOverride);
/// Makes the participants of an event under way that holds none again, as a join at this moment would make them
/// (the opponents placed as a fresh board places them, and as far on as one joined late, up to the event's end), with
/// the player at the score that the event kept. Its dates, seed and kind of opponents stay. False, and nothing done,
/// for an event that is missing or holds participants.
bool RebuildSocialEvent(const std::string& eventId, int botRepartitionKey, const BotsProcessors& botsProcessors);
void AssignSocialEventPlayers(const std::string& eventId, SocialEventPlayers players,
                              const BotsProcessors& botsProcessors, bool triggerBotProcessors);
/// Gives the opponents what they have scored since the last call.
void UpdatePlayerScoreIfSocialEventDataExists(const std::string& eventId);
void UpdateSocialEventScore(const std::string& eventId, int score, float scoreRationForBot);
void CleanEventData(const std::string& eventId);
void TestUpdateEvent(const std::string& eventId, DateTime lastConnection, DateTime endDate);

/// Null when the event has no rules, or they cannot be read.
std::shared_ptr<const SocialEventConfig> GetConfigForEvent(const std::string& eventId);
std::shared_ptr<SocialEventPlayersData> GetMainPlayerData();

const BotsProcessors& DefaultBotsGeneratedProcessors();
/// The player's own entry gets the truth.
void DistributeSeasonPassPremiumToBots(const SocialEventPlayers& bots, int percentage);
std::shared_ptr<SocialEventPlayersData> GenerateRandomFakePlayer();
/// A fake player with an id, ready to join a list of `participantsSoFar`.
std::shared_ptr<SocialEventPlayersData> GenerateOpponent(size_t participantsSoFar, int difficulty);
std::string RandomString(int length);

} // namespace SocialEventManager

/// One step harder after a good rank, one step easier after a poor one.
namespace SocialEventsDifficultyHelper {

int GetNextDifficulty(int currentDifficulty, int maxDifficulty, int increaseMinRank, int stayMinRank, int finalRank);
/// Up to the event's last distribution of opponents.
int GetNextDifficulty(const std::string& eventId, int currentDifficulty, int increaseMinRank, int stayMinRank,
                      int finalRank);

} // namespace SocialEventsDifficultyHelper
} // namespace pitfold
