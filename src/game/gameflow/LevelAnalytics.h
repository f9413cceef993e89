#pragma once

#include <string>

namespace pitfold {

class GameManager;

/// What a level reports. Its large record, "LevelEnd_Design", is begun at the start, kept in the saved analytics state,
/// and completed and sent at the end.
namespace LevelAnalytics {

void OnGameStartAnalytics();
void SendLevelNotReadyAnalytics();
void SaveInfosForAnalyticsAtLevelStart(float waitForLevelDuration);

/// For a win, before the player's level moves on.
void SendAnalytics(const GameManager& game);
void SendAnalyticsAtEndOfLevel(const GameManager& game, bool won);

void SendDesignEvent(std::string name, int key1, int key2);
void SendHeartsLeft();
void SendPointsCollected();

} // namespace LevelAnalytics
} // namespace pitfold
