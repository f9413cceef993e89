#pragma once

#include "core/async/Task.h"
#include "core/data/Fields.h"
#include "core/object/Event.h"

namespace pitfold {

struct PlayerPendingRewardItem {
    /// The name of a reward type, in any case.
    std::string Item;
    int Amount = 0;

    void Describe(Fields& fields);
};

/// A gift that waits on the backend.
struct PlayerPendingReward {
    /// Empty from older services, which strike a gift off as soon as they hand it out.
    std::string Id;
    bool Claimed = false;
    std::vector<PlayerPendingRewardItem> Items;
    std::string Text;

    void Describe(Fields& fields);
};

/// Claims the backend's gifts, shows each in a chest and grants it.
class PlayfabRewardsModule : public Object {
public:
    static constexpr const char* PENDING_REWARD_KEY = "PendingRewards";

    void PreloadData(const OrderedMap<std::string, std::string>& playerData);
    /// Also true for what was claimed but never granted, because the game stopped with the chest open, unless the
    /// backend could not be reached to say whether it is still owed.
    bool HasReward() const;
    /// `onComplete` runs exactly once, however the claim goes.
    void ClaimRewards(Action onComplete);
    /// Pays again, once, each gift that this device paid and never sent, and whose id the player state lacks: progress
    /// sent by another device and taken in place of this device's has none of its goods, and the backend, told that it
    /// was paid, hands it out no more. Run at each start of the game scene, before the player plays on.
    static Task<> PayWhatTheProgressLacks();

private:
    /// Once what the claim handed out is on the disk, acknowledges those of `paid`, then shows and pays the rest.
    /// `settled` were paid here, or on the device whose state came down here, and are handed out here no more: once the
    /// backend has heard that they were paid, their ids go.
    Task<> KeepAndGrant(std::vector<std::string> paid, std::vector<std::string> settled, Action onComplete);
    /// Tells the backend that these were paid, so that it hands them out no more; `onHeard` runs for each turn that it
    /// heard, with that turn's ids.
    void Acknowledge(std::vector<std::string> ids,
                     std::function<void(const std::vector<std::string>&)> onHeard = {});
    Task<> GrantClaimedRewards(Action onComplete);

    std::vector<PlayerPendingReward> _rewards;
    /// The backend could not be asked about the gifts kept here, which are not offered again until the next login.
    bool _heldUnasked = false;
};

} // namespace pitfold
