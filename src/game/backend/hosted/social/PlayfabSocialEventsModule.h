/*
 * Declares the scene component that answers event requests by passing them to shared event
 * storage. The variants with callbacks run the work first and call back before they return, so a
 * caller must be ready for its callback during the call itself. The one thing an instance stores
 * is its cache of parsed reward tables; the events live elsewhere and outlast it.
 */
#pragma once

#include "engine/scene/Component.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"

namespace pitfold {

/// The component behind `IPlayfabSocialEvents`: it keeps the rewards' configuration of each event and advances the
/// opponents.
class PlayfabSocialEventsModule : public Component, public IPlayfabSocialEvents {
public:
    std::shared_ptr<SocialEventData> CreateSocialEventAndGetData(const std::string& eventId, int botRepartionKey,
                                                                 DateTime endDate, DateTime startDate,
                                                                 const BotsProcessors& botsProcessors = {},
                                                                 int playerInitScore = 0,
                                                                 std::optional<int> opponentsCountOverride = {}) override;
    void CreateSocialEventAndGetData(const std::string& eventId, int botRepartionKey, DateTime endDate,
                                     DateTime startDate, const EventCallback& onGetSocialEventDataSuccess,
                                     const Action& onFail, const BotsProcessors& botsProcessors, int playerInitScore,
                                     std::optional<int> opponentsCountOverride = {}) override;

    std::shared_ptr<SocialEventData> GetSocialEventData(const std::string& eventId,
                                                        bool getOfflineCache = false) override;
    void GetSocialEventData(const std::string& eventId, const EventCallback& onGetSocialEventDataSuccess,
                            const Action& onFail, bool getOfflineCache = false) override;

    // The other two score overloads end up here, so a change to scoring in this one reaches them
    // all.
    void UpdateSocialEventScore(const std::string& eventId, int score, float scoreRatioForBot,
                                const Action& callback) override;
    void UpdateSocialEventScore(const std::string& eventId, int score, const Action& callback = {}) override;
    // The callback has no default, unlike the Action overload's; giving it one would make a call
    // with just an id and a score ambiguous.
    void UpdateSocialEventScore(const std::string& eventId, int score,
                                const std::function<void(bool)>& callback) override;

    void ClaimRewardForEvent(const std::string& eventId, const Action& callback = {}) override;
    void CleanSocialEventData(const std::string& eventId, const Action& callback = {}) override;
    void FastForwardInEvent(const std::string& eventId, int minutes,
                            const EventCallback& onGetSocialEventDataSuccess) override;

    int GetPlayerRank(const std::string& eventId) const override;
    // Not const, because looking up the configuration may fill the cache.
    HeldRewardList GetRewardForRank(const std::string& eventId, int rank, int difficultyIndex) override;
    std::shared_ptr<const RewardsByDifficulty> GetRewardsConfigForEvent(const std::string& eventId) override;

private:
    void OnCreate() override;
    void Update() override;

    // Keyed by event id. A null entry means that no table could be loaded so far, not that the
    // event is known to have none.
    std::map<std::string, std::shared_ptr<const RewardsByDifficulty>> _rewardConfigurationsByEvent;
};

} // namespace pitfold
