/*
 * Hands out separator marks last in, first out: Get reuses the mark returned latest and has Create
 * clone the template only when none is left. New and reused marks alike come parented to the
 * pool's node, so the caller places them.
 */
#include "game/meta/races/solorace/RaceSoloProgressBarSeparatorsPool.h"

#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"

namespace pitfold {

REGISTER_TYPE(RaceSoloProgressBarSeparatorsPool);

void RaceSoloProgressBarSeparatorsPool::Describe(Fields& fields) {
    fields("template", template_);
}

Ref<RectTransform> RaceSoloProgressBarSeparatorsPool::Create() {
    if (_free.capacity() < DefaultCapacity) _free.reserve(DefaultCapacity);
    return Instantiate(template_, {GetNode()});
}

Ref<RectTransform> RaceSoloProgressBarSeparatorsPool::Get() {
    Ref<RectTransform> item;
    // Empty references are dropped here, so that one cannot reach the SetActive call below.
    while (!item && !_free.empty()) {
        item = _free.back();
        _free.pop_back();
    }
    if (!item) item = Create();
    item->GetNode()->SetActive(true);
    return item;
}

void RaceSoloProgressBarSeparatorsPool::Return(Ref<RectTransform> item) {
    if (!item) return;
    // A mark listed twice would go to two callers at once.
    if (std::ranges::find(_free, item) != _free.end())
        throw std::logic_error("A separator was given back to its pool twice.");
    item->GetNode()->SetActive(false);
    item->GetNode()->SetParent(GetNode(), Keep::LocalPose);
    if (_free.size() >= MaxSize) {
        item->GetNode()->Destroy();
        return;
    }
    _free.push_back(item);
}

} // namespace pitfold
