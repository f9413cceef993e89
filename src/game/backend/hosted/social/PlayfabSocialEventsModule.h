#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Component.h"
#include "game/backend/hosted/social/RankRewards.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/config/HeldRewardList.h"

namespace pitfold {

/// Where features create, read, score, rank and clear their competitions. Everything happens at once, on the device.
class PlayfabSocialEventsModule : public Component {
public:
    using EventCallback = std::function<void(const std::shared_ptr<SocialEventData>&)>;

    /// Creates the event, or renews it with new dates and opponents.
    std::shared_ptr<SocialEventData> CreateSocialEventAndGetData(const std::string& eventId, int botRepartionKey,
                                                                 DateTime endDate, DateTime startDate,
                                                                 const BotsProcessors& botsProcessors = {},
                                                                 int playerInitScore = 0,
                                                                 std::optional<int> opponentsCountOverride = {});
    void CreateSocialEventAndGetData(const std::string& eventId, int botRepartionKey, DateTime endDate,
                                     DateTime startDate, const EventCallback& onGetSocialEventDataSuccess,
                                     const Action& onFail, const BotsProcessors& botsProcessors, int playerInitScore,
                                     std::optional<int> opponentsCountOverride = {});

    /// Brings the opponents up to date first. Null for an event that was never created.
    std::shared_ptr<SocialEventData> GetSocialEventData(const std::string& eventId, bool getOfflineCache = false);
    void GetSocialEventData(const std::string& eventId, const EventCallback& onGetSocialEventDataSuccess,
                            const Action& onFail, bool getOfflineCache = false);

    /// The opponents copy `scoreRatioForBot` of what the player gained.
    void UpdateSocialEventScore(const std::string& eventId, int score, float scoreRatioForBot, const Action& callback);
    void UpdateSocialEventScore(const std::string& eventId, int score, const Action& callback = {});
    void UpdateSocialEventScore(const std::string& eventId, int score, const std::function<void(bool)>& callback);

    /// Both leave an empty event behind, and cannot fail.
    void ClaimRewardForEvent(const std::string& eventId, const Action& callback = {});
    void CleanSocialEventData(const std::string& eventId, const Action& callback = {});
    /// For developers: as if that many minutes had passed.
    void FastForwardInEvent(const std::string& eventId, int minutes, const EventCallback& onGetSocialEventDataSuccess);

    /// From 1; -1 when there are no participants.
    int GetPlayerRank(const std::string& eventId) const;
    HeldRewardList GetRewardForRank(const std::string& eventId, int rank, int difficultyIndex);
    std::shared_ptr<const RewardsByDifficulty> GetRewardsConfigForEvent(const std::string& eventId);
    static std::string SelectRewardsConfigJson(const std::string& eventId);
    static bool TryGetRewardType(const std::string& rewardId, RewardType& result);

    /// A fresh record; null before the player has an identity and a save.
    static std::shared_ptr<SocialEventPlayersData> GetLocalPlayerData();

private:
    void OnCreate() override;
    void Update() override;

    std::map<std::string, std::shared_ptr<const RewardsByDifficulty>> _rewardConfigurationsByEvent;
};

} // namespace pitfold
