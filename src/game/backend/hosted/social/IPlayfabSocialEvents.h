#pragma once

#include "core/time/DateTime.h"
#include "game/backend/hosted/social/RankRewards.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/config/HeldRewardList.h"

namespace pitfold {

/// Where features create, read, score, rank and clear their competitions, for a file that needs nothing more of the
/// component. `PlayfabSocialEventsModule` is the one that answers; reach it through `IPlayfabManager::SocialEvents()`.
/// Everything happens at once, on the device.
class IPlayfabSocialEvents {
public:
    using EventCallback = std::function<void(const std::shared_ptr<SocialEventData>&)>;

    virtual ~IPlayfabSocialEvents() = default;

    /// Creates the event, or renews it with new dates and opponents.
    virtual std::shared_ptr<SocialEventData> CreateSocialEventAndGetData(const std::string& eventId,
                                                                         int botRepartionKey, DateTime endDate,
                                                                         DateTime startDate,
                                                                         const BotsProcessors& botsProcessors = {},
                                                                         int playerInitScore = 0,
                                                                         std::optional<int> opponentsCountOverride = {}) = 0;
    virtual void CreateSocialEventAndGetData(const std::string& eventId, int botRepartionKey, DateTime endDate,
                                             DateTime startDate, const EventCallback& onGetSocialEventDataSuccess,
                                             const Action& onFail, const BotsProcessors& botsProcessors,
                                             int playerInitScore, std::optional<int> opponentsCountOverride = {}) = 0;

    /// Brings the opponents up to date first. Null for an event that was never created.
    virtual std::shared_ptr<SocialEventData> GetSocialEventData(const std::string& eventId,
                                                                bool getOfflineCache = false) = 0;
    virtual void GetSocialEventData(const std::string& eventId, const EventCallback& onGetSocialEventDataSuccess,
                                    const Action& onFail, bool getOfflineCache = false) = 0;

    /// The opponents copy `scoreRatioForBot` of what the player gained.
    virtual void UpdateSocialEventScore(const std::string& eventId, int score, float scoreRatioForBot,
                                        const Action& callback) = 0;
    virtual void UpdateSocialEventScore(const std::string& eventId, int score, const Action& callback = {}) = 0;
    virtual void UpdateSocialEventScore(const std::string& eventId, int score,
                                        const std::function<void(bool)>& callback) = 0;

    /// Both leave an empty event behind, and cannot fail.
    virtual void ClaimRewardForEvent(const std::string& eventId, const Action& callback = {}) = 0;
    virtual void CleanSocialEventData(const std::string& eventId, const Action& callback = {}) = 0;
    /// For developers: as if that many minutes had passed.
    virtual void FastForwardInEvent(const std::string& eventId, int minutes,
                                    const EventCallback& onGetSocialEventDataSuccess) = 0;

    /// From 1; -1 when there are no participants.
    virtual int GetPlayerRank(const std::string& eventId) const = 0;
    virtual HeldRewardList GetRewardForRank(const std::string& eventId, int rank, int difficultyIndex) = 0;
    virtual std::shared_ptr<const RewardsByDifficulty> GetRewardsConfigForEvent(const std::string& eventId) = 0;

    /// These need no module.
    static std::string SelectRewardsConfigJson(const std::string& eventId);
    static bool TryGetRewardType(const std::string& rewardId, RewardType& result);
    /// A fresh record; null before the player has an identity and a save.
    static std::shared_ptr<SocialEventPlayersData> GetLocalPlayerData();
};

} // namespace pitfold
