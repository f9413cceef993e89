/*
 * Sorts items touching the opening into those that may fall now and those that wait in
 * _tooBigItems until the hole has grown or they leave.
 */
#include "game/levelplay/hole/HoleTrigger.h"

#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"

namespace pitfold {

REGISTER_TYPE(HoleTrigger);

void HoleTrigger::OnCreate() {
    _hole = GetInParents<Hole>();
}

bool HoleTrigger::IsHoleBigEnough(int itemActivationLevel) const {
    // With an activation level of 3, items up to 4 enter and a 5 waits.
    return _hole->ActivationLevel() + 1 >= itemActivationLevel;
}

void HoleTrigger::OnTriggerEnter(Ref<Collider> other) {
    const Ref<FallingItem> item = FallingItem::OfTagged(other);
    if (!item) return;
    if (IsHoleBigEnough(item->ActivationLevel()))
        item->OnEnterHole();
    else if (std::ranges::find(_tooBigItems, item) == _tooBigItems.end())
        _tooBigItems.push_back(item);
}

void HoleTrigger::OnTriggerExit(Ref<Collider> other) {
    const Ref<FallingItem> item = FallingItem::OfTagged(other);
    if (!item) return;
    // An item that has left must not be let in by a later retrigger.
    std::erase(_tooBigItems, item);
    item->OnExitHole();
}

void HoleTrigger::ReTriggerLargeObjects() {
    // The list is emptied first, so items still too big can be put back without changing the range
    // being looped over.
    for (const Ref<FallingItem>& item : std::exchange(_tooBigItems, {})) {
        // A waiting item may have been destroyed meanwhile.
        if (!item) continue;
        if (IsHoleBigEnough(item->ActivationLevel()))
            item->OnEnterHole();
        else
            _tooBigItems.push_back(item);
    }
}

} // namespace pitfold
