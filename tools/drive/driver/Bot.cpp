/*
 * Turns the state of the level into a stick push for each frame. `Steer` pushes towards a stored
 * stop on every call, while `Look` chooses target and stop afresh once the last look is over a
 * tenth of a second old or the target has left the ground. `Look` takes the first ranked candidate
 * that `Terrain` finds a way to; items that fail go into `_givenUpUntil`, which keeps them out of
 * the ranking until their time has passed.
 */
#include "drive/driver/Bot.h"

#include "drive/driver/Terrain.h"
#include "engine/physics/Physics.h"
#include "game/gameflow/GameManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/Mechanic_Balloon.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold {
namespace {

constexpr double LookSeconds = 0.1;
/// An item that has not gone in by now gets a shake, and after twice as long a rest.
constexpr double PatienceSeconds = 1.5;
constexpr double RestSeconds = 4;
/// A bomb's own radius, and room for the hole to grow or overshoot; less once nothing else is left to swallow.
constexpr float BombClearance = 1.6f;
constexpr float BoldBombClearance = 0.5f;
constexpr double BoldAfterSeconds = 6;
constexpr size_t MaxCandidates = 24;
constexpr int MaxRoutesInALook = 3;
/// What an item is worth, next to one of no use but for growing.
constexpr float GoalWorth = 3;
constexpr float WorthWhenGrown = 0.02f;
constexpr float Loyalty = 1.3f;

bool Fits(const FallingItem& item, const Hole& hole) {
    // One level above the hole's still fits: a hole at 3 takes items up to 4.
    return item.ActivationLevel() <= hole.ActivationLevel() + 1;
}

bool IsOnTheGround(const FallingItem& item) {
    return item.IsAlive() && item.IsItemActive() && !item.alwaysStatic && item.CenterPosition().y > -0.1f;
}

/// As toast does on a plate that is still too big.
bool LiesOnWhatWillNotFall(const FallingItem& item, const Hole& hole) {
    // A hit on the item itself does not count, as candidates have passed `Fits` already.
    return std::ranges::any_of(Physics::RaycastAll({item.CenterPosition(), -Math::Up}), [&](const RaycastHit& hit) {
        const Ref<FallingItem> below = FallingItem::OfTagged(hit.Other);
        return below && !Fits(*below, hole);
    });
}

bool ServesAGoal(const FallingItem& item, const LevelState& level) {
    const auto holdsGoal = [&](const FallingItemSpawnData& held) { return level.IsGoalOpen(held.ItemId); };
    return level.IsGoalOpen(item.Id()) || std::ranges::any_of(item.Definition()->SpawnData, holdsGoal) ||
           (item.Balloon && level.IsGoalOpen(item.Balloon->Id));
}

} // namespace

Vec2 Bot::Steer() {
    const Hole& hole = *GameManager::Instance()->LocalPlayer();
    const double now = Time::Now();
    if (now - _lastLook > LookSeconds || (_target && !IsOnTheGround(*_target))) Look(hole);
    if (!_target) return {};

    Vec3 aim = _nextStop;
    // The shake moves the aim round the stop in a circle of 0.15 of the hole's size, about once in
    // 0.7 seconds.
    if (now - _arrivedAt > PatienceSeconds) aim += Vec3(std::cos(now * 9), 0, std::sin(now * 9)) * hole.Size() * 0.15f;
    // The push is full down to a distance of speed / 25, then shrinks in proportion: at speed 5,
    // 0.2 away still gives 1 and 0.1 gives 0.5.
    const Vec3 push = Math::ClampLength(Math::Flat(aim - hole.Position()) * 25.0f / hole.Speed(), 1);
    return {push.x, push.z};
}

void Bot::Look(const Hole& hole) {
    const double now = _lastLook = Time::Now();
    const size_t itemsLeft = LevelManager::Instance()->LevelState()->Items.size();
    if (std::exchange(_itemsLeft, itemsLeft) != itemsLeft) _arrivedAt = _lastSwallowAt = now;
    if (_target && now - _arrivedAt > 2 * PatienceSeconds) GiveUpWhatLiesHere(hole);

    const Terrain terrain(hole, now - _lastSwallowAt > BoldAfterSeconds ? BoldBombClearance : BombClearance);
    const std::vector<Ref<FallingItem>> candidates = Candidates(hole);
    // Emptied only after the ranking, which needs the old target for its loyalty bonus.
    const Ref<FallingItem> previous = std::exchange(_target, {});
    int routes = 0;
    for (const Ref<FallingItem>& item : candidates) {
        if (LiesOnWhatWillNotFall(*item, hole)) {
            _givenUpUntil[item] = now + RestSeconds;
            continue;
        }
        const std::optional<Vec3> place =
            terrain.PlaceToSwallow(Math::Flat(item->CenterPosition()), item->MinWorldSize() / 2);
        const std::optional<Vec3> stop = place ? terrain.NextStop(*place) : std::nullopt;
        if (stop) {
            // The clock restarts while the place is over half the hole's size away, so patience
            // runs out only near it.
            if (!previous || glm::distance(*place, Math::Flat(hole.Position())) > hole.Size() / 2) _arrivedAt = now;
            _target = item;
            _nextStop = *stop;
            return;
        }
        _givenUpUntil[item] = now + RestSeconds;
        // After three items with a place but no way there, the look ends without a target and the
        // stick rests; the next look skips them and gets further down the ranking.
        if (place && ++routes == MaxRoutesInALook) return;
    }
}

// Neighbours within half the hole's size rest too, or the next pick could be stuck at the same
// spot. Each call adds a second: 5 the first time, then 6. With the target cleared, `Look`
// restarts the arrival clock for its next choice.
void Bot::GiveUpWhatLiesHere(const Hole& hole) {
    const double until = Time::Now() + RestSeconds + ++_timesStuck;
    _givenUpUntil[std::exchange(_target, {})] = until;
    for (const Ref<FallingItem>& item : LevelManager::Instance()->GetAllItemsInRange(hole.Size() / 2))
        _givenUpUntil[item] = until;
}

std::vector<Ref<FallingItem>> Bot::Candidates(const Hole& hole) const {
    const LevelState& level = *LevelManager::Instance()->LevelState();
    const bool mustGrow = level.Goal.empty() || std::ranges::any_of(level.Items, [&](const Ref<FallingItem>& item) {
                              return item && !Fits(*item, hole) && ServesAGoal(*item, level);
                          });

    std::vector<std::pair<float, Ref<FallingItem>>> scored;
    for (const Ref<FallingItem>& item : level.Items) {
        if (!item || item->IsMalusItem() || !IsOnTheGround(*item) || !Fits(*item, hole)) continue;
        if (const auto rest = _givenUpUntil.find(item); rest != _givenUpUntil.end() && rest->second > Time::Now())
            continue;
        // The low power flattens growth: 1 XP gives 1 and 10 XP about 2. Once no open goal needs a
        // bigger hole, growth hardly counts.
        const float forGrowth = mustGrow ? std::pow(float(std::max(item->Definition()->Xp, 1)), 0.3f) : WorthWhenGrown;
        const float worth =
            (forGrowth + (ServesAGoal(*item, level) ? GoalWorth - 1 : 0)) * (item == _target ? Loyalty : 1);
        // Adding 1 keeps the divisor above zero right over an item. A goal item of 1 XP at
        // distance 5 scores 3 / 6, as much as a plain one at distance 1 with 1 / 2.
        scored.emplace_back(worth / (glm::length(Math::Flat(item->Position() - hole.Position())) + 1), item);
    }
    const auto last = scored.begin() + ptrdiff_t(std::min(scored.size(), MaxCandidates));
    std::ranges::partial_sort(scored, last, std::greater(), [](const auto& entry) { return entry.first; });

    std::vector<Ref<FallingItem>> best;
    for (auto entry = scored.begin(); entry != last; ++entry)
        best.push_back(entry->second);
    return best;
}

} // namespace pitfold
