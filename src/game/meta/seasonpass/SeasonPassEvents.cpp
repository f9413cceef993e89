/*
 * Keeps one process-wide list of season pass listeners and hands each piece of news to those still
 * registered. A listener is held as a bare pointer beside an owner, and counts as registered only
 * while that owner is alive. The fire functions share one routine that calls the handlers
 * synchronously, so a fire returns once the last of them has run.
 */
#include "game/meta/seasonpass/SeasonPassEvents.h"

#include <algorithm>

#include "game/config/RewardsForward.h"
#include "game/framework/PremiumPass.h"

namespace pitfold {
namespace {

struct Registration {
    SeasonPassEventListener* listener;
    Owner owner;
};

/// Never destroyed, so that a listener that outlives the other statics at exit can still leave it.
std::vector<Registration>& Listeners() {
    static auto* const listeners = new std::vector<Registration>();
    return *listeners;
}

/// A handler may register or unregister listeners: the fire walks a copy, and passes over those that have left.
template <class Call>
void Fire(Call&& call) {
    // Walking the list itself would break when a handler's registration makes the vector grow. A
    // listener added during a fire is not in the copy and hears only later fires. One destroyed
    // meanwhile is merely compared by address and never called.
    std::vector<SeasonPassEventListener*> snapshot;
    for (const Registration& registration : Listeners())
        snapshot.push_back(registration.listener);
    for (SeasonPassEventListener* listener : snapshot)
        if (SeasonPassEvents::IsRegistered(listener)) call(*listener);
}

/// How deep the fires of the backend's premium report are nested; a handler that throws still leaves.
int BackendActivations = 0;

struct BackendActivation {
    BackendActivation() { ++BackendActivations; }
    ~BackendActivation() { --BackendActivations; }
    BackendActivation(const BackendActivation&) = delete;
    BackendActivation& operator=(const BackendActivation&) = delete;
};

} // namespace

SeasonPassEventListener::~SeasonPassEventListener() {
    SeasonPassEvents::Unregister(this);
}

void SeasonPassEvents::Register(SeasonPassEventListener* listener, Owner owner) {
    // Entries of ended owners must go before the duplicate check, which ignores them. Otherwise a
    // listener that comes back under a new owner would have two entries and be called twice per
    // fire. A listener that is still registered keeps its first owner.
    std::erase_if(Listeners(), [](const Registration& registration) { return !registration.owner.IsAlive(); });
    if (listener && owner.IsAlive() && !IsRegistered(listener)) Listeners().push_back({listener, owner});
}

void SeasonPassEvents::Unregister(SeasonPassEventListener* listener) {
    std::erase_if(Listeners(), [&](const Registration& registration) { return registration.listener == listener; });
}

bool SeasonPassEvents::IsRegistered(const SeasonPassEventListener* listener) {
    return std::ranges::any_of(Listeners(), [&](const Registration& registration) {
        return registration.listener == listener && registration.owner.IsAlive();
    });
}

void SeasonPassEvents::FireSeasonPassInitialized() {
    Fire([](SeasonPassEventListener& listener) { listener.SeasonPassInitialized(); });
}

void SeasonPassEvents::FireRewardClaimed(const RewardSettings& reward) {
    Fire([&](SeasonPassEventListener& listener) { listener.OnRewardClaimed(reward); });
}

void SeasonPassEvents::FireRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone,
                                         SeasonPassPathType pathType) {
    Fire([&](SeasonPassEventListener& listener) { listener.OnRewardClaimed(milestone, pathType); });
}

void SeasonPassEvents::FireProgressAdded(const std::vector<Outcome>& outcomes) {
    Fire([&](SeasonPassEventListener& listener) { listener.OnProgressAdded(outcomes); });
}

void SeasonPassEvents::FirePremiumPassPurchased() {
    Fire([](SeasonPassEventListener& listener) { listener.OnPremiumPassPurchased(); });
    PremiumPass::Bought.Raise();
}

void SeasonPassEvents::FireEnrollmentCompleted(bool completed) {
    Fire([&](SeasonPassEventListener& listener) { listener.OnEnrollmentCompleted(completed); });
}

void SeasonPassEvents::FirePassTimeOut() {
    Fire([](SeasonPassEventListener& listener) { listener.OnTimeOut(); });
}

void SeasonPassEvents::FirePremiumPassActivatedFromBackend() {
    // A depth is kept instead of a flag: when a handler fires the report again, the count goes 0,
    // 1, 2, 1, and the outer fire still reads as active after the inner one returns.
    const BackendActivation activation;
    Fire([](SeasonPassEventListener& listener) { listener.OnPremiumPassActivatedFromBackend(); });
}

bool SeasonPassEvents::IsActivatingFromBackend() {
    return BackendActivations > 0;
}

} // namespace pitfold
