/*
 * Moves an item towards the hole at each physics step, with a speed that rises to a limit. Nothing
 * moves until Initialize has set the hole, which must have a super hole with a configuration.
 */
#include "game/levelplay/hole/FallingItemFollow.h"

#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/levelplay/superhole/SuperBlackHole.h"

namespace pitfold {

REGISTER_TYPE(FallingItemFollow);

void FallingItemFollow::Initialize(Ref<Hole> hole) {
    const SuperBlackHoleConfigObject& config = hole->SuperBlackHole()->Config().value();
    _hole = hole;
    FallingItem()->AttractionSpeed = config.BonusFollowSpeed;
    _maxSpeed = config.BonusFollowMaxSpeed;
    _speedIncrease = config.BonusFollowSpeedIncrease;
}

Ref<FallingItem> FallingItemFollow::FallingItem() {
    if (!_fallingItem) _fallingItem = GetInParents<pitfold::FallingItem>();
    return _fallingItem;
}

void FallingItemFollow::FixedUpdate() {
    if (!_hole || LevelScene::IsPaused()) return;
    pitfold::FallingItem& item = *FallingItem();
    // The speed is kept on the item itself; at 5 with an increase of 2, a step of 0.02 seconds
    // makes it 5.04.
    item.AttractionSpeed = std::min(item.AttractionSpeed + _speedIncrease * Time::Delta(), _maxSpeed);
    item.MoveTowards(_hole->Position());
}

} // namespace pitfold
