#pragma once

#include "engine/scene/Component.h"
#include "game/backend/hosted/records/LeaderboardData.h"

namespace pitfold {

class PooledLeaderboardBotSystem;
struct SocialEventData;

/// Supplies the boards of the leaderboards page, and keeps the player's weekly score.
class PlayfabLeaderboardModule : public Component {
public:
    /// Gets the key of the board that was filled.
    using BoardCallback = std::function<void(const std::string& board)>;

    static constexpr const char* GlobalLeaderboard = "total_score";
    static constexpr const char* LocalLeaderboard = "local";
    static constexpr const char* TeamLeaderboard = "groups";
    static constexpr const char* TeamLocalLeaderboard = "groups_local";
    static constexpr const char* PoolLeaderboard = "pool";

    /// Loads every board, once a run. `onComplete` may run twice: at the last answer, and after three seconds.
    void Preload(Action onComplete = {});
    bool CanPreload() const;
    /// `onSuccess` is `owner`'s, and runs only while it lives.
    void LoadLeaderboardData(Owner owner, const std::string& board, BoardCallback onSuccess = {});
    /// The last known rows, best first.
    std::vector<LeaderboardData> GetLeaderboardData(const std::string& board);

    /// Reads this week's board, or starts one; `onSuccess` is `owner`'s.
    void InitializePooledLeaderboard(Owner owner = Forever, BoardCallback onSuccess = {});
    /// One point, for a won level.
    void UpdatePooledLeaderboardScore();

    void ShowLeaderboards();
    void CloseLeaderboards();
    void LoadSavedCache();

    bool IsPreloading = false;
    bool IsPreloaded = false;

private:
    using BoardReader = void (PlayfabLeaderboardModule::*)(const std::string& board, const Json& answer);

    void FetchBoard(const std::string& board, const char* function, Json args, BoardReader read,
                    BoardCallback onSuccess);
    void ReadPlayerBoard(const std::string& board, const Json& answer);
    void ReadTeamBoards(const std::string& board, const Json& answer);
    void SetBoard(const std::string& board, std::vector<LeaderboardData> rows);
    void OnBoardFailed(const std::string& board);
    void OnBoardCompleted(const std::string& board);
    void FinishPreload();

    std::shared_ptr<SocialEventData> StartWeek();
    void ReadWeeklyEvent(SocialEventData& event);
    void UpdateWeeklyBots(SocialEventData& event);

    std::shared_ptr<PooledLeaderboardBotSystem> _pooledLeaderboardBotSystem;
    Action _preloadCallback;
    int _loadingCount = 0;
};

} // namespace pitfold
