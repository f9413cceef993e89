#include "game/levelplay/magnet/PushMalusItems.h"

#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"

namespace pitfold {

Task<> PushMalusItems::ExecutePushBacks(Ref<Node> target, float maxDistance, float maxForce, int count, int delayInMs) {
    running = true;
    for (int wave = 0; wave < count && running && LevelManager::Instance() && LevelScene::Player();) {
        if (!LevelScene::IsPaused()) {
            ApplyForceAroundTarget(target, maxDistance, maxForce);
            ++wave;
        }
        co_await Delay(delayInMs);
    }
}

void PushMalusItems::ApplyForceAroundTarget(Ref<Node> target, float maxDistance, float maxForce) const {
    const float reach = _hole->Size() * maxDistance;
    for (const auto& item :
         LevelManager::Instance()->GetAllItemsInRange(reach * target->WorldScale().x, target, _worldLayers)) {
        const Vec3 outwards = Math::Flat(item->Position() - target->Position());
        const float beyondRim = glm::length(outwards) - _hole->Size() / 2;
        if (!item->IsMalusItem() || beyondRim > reach) continue;

        // From 2 at the rim to 1 at the end of the reach: near bombs fly both higher and harder.
        const float nearness = 2 - beyondRim / reach;
        const Vec3 direction = Math::Normalized(Math::Normalized(outwards) + Math::Up * nearness);
        item->Rigidbody()->AddForce(direction * nearness * maxForce, ForceMode::Impulse);
    }
}

} // namespace pitfold
