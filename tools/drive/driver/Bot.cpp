#include "drive/driver/Bot.h"

#include "game/gameflow/GameManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold {
namespace {

constexpr double LookSeconds = 0.15;
constexpr double PatienceSeconds = 5;
/// A goal item is worth going this much further for.
constexpr float GoalPreference = 2.5f;
constexpr float BombClearance = 1.2f;

bool IsWithinReach(const FallingItem& item, const Hole& hole) {
    return item.IsAlive() && !item.IsMalusItem() && item.ActivationLevel() <= hole.ActivationLevel() + 1 &&
           item.GetNode()->Position().y > -0.3f;
}

Vec3 AwayFromBombs(const Hole& hole, Vec3 heading) {
    Vec3 push;
    for (Ref<FallingItem> bomb : LevelManager::Instance()->LevelState()->MalusSpawnedItems) {
        if (!bomb || !bomb->IsAlive()) continue;
        const Vec3 away = Math::Flat(hole.Position() - bomb->GetNode()->Position());
        const float gap = glm::length(away) - hole.Size() / 2;
        if (gap > BombClearance) continue;
        const Vec3 side = Math::Normalized(glm::cross(away, Math::Up));
        push += (Math::Normalized(away) + side * Math::Sign(glm::dot(side, heading))) * 2.0f * (1 - gap / BombClearance);
    }
    return push;
}

} // namespace

Vec2 Bot::Steer() {
    const Hole& hole = *GameManager::Instance()->LocalPlayer();
    if (!_target || !IsWithinReach(*_target, hole) || Time::Now() - _lastLook > LookSeconds) ChooseTarget(hole);
    if (!_target) return {std::cos(Time::Now()), std::sin(Time::Now())};

    const Vec3 heading = Math::ClampLength(Math::Flat(_target->CenterPosition() - hole.Position()) * 3.0f, 1);
    const Vec3 push = Math::ClampLength(heading + AwayFromBombs(hole, heading), 1);
    return {push.x, push.z};
}

void Bot::ChooseTarget(const Hole& hole) {
    const double now = _lastLook = Time::Now();
    if (_target && now - _chosenAt > PatienceSeconds) _givenUpUntil[_target] = now + PatienceSeconds;

    const LevelManager& level = *LevelManager::Instance();
    Ref<FallingItem> best;
    float bestCost = INFINITY;
    for (Ref<FallingItem> item : level.LevelState()->Items) {
        if (!item || !IsWithinReach(*item, hole)) continue;
        float cost = glm::length(Math::Flat(item->GetNode()->Position() - hole.Position())) + 1;
        if (cost / GoalPreference >= bestCost) continue;
        if (const auto givenUp = _givenUpUntil.find(item); givenUp != _givenUpUntil.end() && givenUp->second > now) continue;
        if (level.IsGoalItem(item)) cost /= GoalPreference;
        if (cost < bestCost) std::tie(best, bestCost) = std::pair(item, cost);
    }
    if (best != _target) _chosenAt = now;
    _target = best;
}

} // namespace pitfold
