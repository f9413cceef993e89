#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Flies rewards into their counters on the home page.
class UIHomeCollectAnimations : public Component {
public:
    void Show();
    void Hide();
    void GiveCoins(Vec2 sourcePosition, int count, Action onStart = {}, Action onComplete = {});
};

} // namespace pitfold
