#pragma once

#include <memory>
#include <vector>

#include "core/object/Ref.h"
#include "game/meta/seasonpass/model/PassEnums.h"

namespace pitfold {

class SeasonPassMilestone;
struct Outcome;
struct RewardSettings;

/// Hears what happens to the season pass. A listener overrides what it needs, and is registered while it lives: one
/// that goes while still registered takes itself off the hub, so that no later news reaches freed memory.
class SeasonPassEventListener {
public:
    virtual ~SeasonPassEventListener();

    /// One call per type of a bulk claim's merged rewards.
    virtual void OnRewardClaimed(const RewardSettings& reward) {}
    virtual void OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone, SeasonPassPathType pathType) {}
    /// Every outcome of one evaluation, in strategy order; possibly none.
    virtual void OnProgressAdded(const std::vector<Outcome>& outcomes) {}
    /// The premium path has just been activated on this device.
    virtual void OnPremiumPassPurchased() {}
    virtual void OnEnrollmentCompleted(bool completed) {}
    virtual void SeasonPassInitialized() {}
    virtual void OnTimeOut() {}
    /// The backend holds a premium pass that this device did not have.
    virtual void OnPremiumPassActivatedFromBackend() {}

protected:
    SeasonPassEventListener() = default;
};

/// The process-wide hub of the season pass's news. Main thread only. The order among listeners means nothing.
class SeasonPassEvents {
public:
    /// Registering twice keeps one entry. With an owner, the listener hears nothing more once that owner has ended,
    /// and nobody needs to unregister it.
    static void Register(SeasonPassEventListener* listener, Owner owner = Forever);
    static void Unregister(SeasonPassEventListener* listener);
    static bool IsRegistered(const SeasonPassEventListener* listener);

    static void FireSeasonPassInitialized();
    static void FireRewardClaimed(const RewardSettings& reward);
    static void FireRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone, SeasonPassPathType pathType);
    static void FireProgressAdded(const std::vector<Outcome>& outcomes);
    static void FirePremiumPassPurchased();
    static void FireEnrollmentCompleted(bool completed);
    static void FirePassTimeOut();
    static void FirePremiumPassActivatedFromBackend();
    /// True while the backend's report of a premium pass is handed out, and so throughout the activation that it causes.
    static bool IsActivatingFromBackend();
};

/// Registered for as long as it lives. A listener that holds its owner's pointer is one of these members.
template <class TOwner>
class ScopedSeasonPassListener : public SeasonPassEventListener {
public:
    explicit ScopedSeasonPassListener(TOwner* owner) : Owner(owner) { SeasonPassEvents::Register(this); }
    ~ScopedSeasonPassListener() override { SeasonPassEvents::Unregister(this); }
    ScopedSeasonPassListener(const ScopedSeasonPassListener&) = delete;
    ScopedSeasonPassListener& operator=(const ScopedSeasonPassListener&) = delete;

protected:
    TOwner* Owner;
};

} // namespace pitfold
