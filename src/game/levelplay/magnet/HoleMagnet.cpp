/*
 * Moves the items that MagnetBase holds towards the hole at each physics step, unless the level is
 * paused.
 */
#include "game/levelplay/magnet/HoleMagnet.h"

#include "core/math/Random.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelScene.h"

namespace pitfold {

REGISTER_TYPE(HoleMagnet);

float HoleMagnet::DrawAttractionSpeed() const {
    constexpr int slowest = 5;
    constexpr int fastest = 10;
    // The upper end of a whole-number range is left out, hence the + 1: the draw gives 5 to 10.
    return float(Random::Range(slowest, fastest + 1));
}

void HoleMagnet::OnLeft(Ref<FallingItem> item) {
    // An item at height -1 or lower left by falling in, so it stays held.
    if (item->Position().y > ShaftHeight && !item->IsGiant) UnregisterItem(item);
}

void HoleMagnet::FixedUpdate() {
    if (LevelScene::IsPaused()) return;
    const Vec3 center = _hole->Position();
    // Goes over a copy, so that _items may change while items move.
    for (const Ref<FallingItem>& item : std::vector(_items))
        if (item) item->MoveTowards(center);
}

} // namespace pitfold
