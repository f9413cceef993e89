/*
 * Reports an item to the level manager when it leaves the trigger deep enough.
 */
#include "game/levelplay/hole/HoleValidator.h"

#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold {

REGISTER_TYPE(HoleValidator);

namespace {

constexpr float MinSwallowDepth = 1.5f;
constexpr float ShareOfItemDepth = 0.7f;

} // namespace

void HoleValidator::OnTriggerExit(Ref<Collider> other) {
    const Ref<FallingItem> item = FallingItem::OfTagged(other);
    // A ValidationDepth of 4 needs y below -2.8; a depth of 1 gives 0.7, so the 1.5 minimum
    // applies.
    if (item && item->Position().y < -std::max(ShareOfItemDepth * item->ValidationDepth, MinSwallowDepth))
        LevelManager::Instance()->OnValidateItem(item);
}

} // namespace pitfold
