#include "game/levelcontent/items/FallingItemShadowVisibility.h"

#include "engine/render/Renderer.h"
#include "engine/render/VisibilityWatcher.h"
#include "game/levelcontent/RunningLevel.h"

namespace pitfold {

REGISTER_TYPE(FallingItemShadowVisibility);

void FallingItemShadowVisibility::Start() {
    _renderer = Get<Renderer>();
    _castShadows = _renderer->CastShadows;
    _receiveShadows = _renderer->ReceiveShadows;

    // The sun is on the left, so that is where a shadow comes into view before its item does.
    const Ref<IPlayerHole> hole = RunningLevel::Player();
    if (hole && GetNode()->Position().x < hole->Position().x) ShowShadows(false);
    GetNode()->GetOrAdd<VisibilityWatcher>()->Changed.Subscribe(this, &FallingItemShadowVisibility::ShowShadows);
}

void FallingItemShadowVisibility::ShowShadows(bool shown) {
    _renderer->CastShadows = shown && _castShadows;
    _renderer->ReceiveShadows = shown && _receiveShadows;
}

} // namespace pitfold
