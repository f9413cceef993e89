#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Timeline;

/// The win-streak bag, which swings into view as a level starts and throws bonus items out.
class BagBonus final : public Component {
public:
    void Describe(Fields& fields) override;

    void Show(int winStreak);
    void Hide() { _isShown = false; }
    bool IsShown() const { return _isShown; }
    /// Shows that one of the bag's models; none when out of range.
    void SetBag(int index);

private:
    void LateUpdate() override;
    void OnAppear();
    Task<> OnSpawnBonus();

    /// Follows the camera.
    Ref<Node> _container;
    Ref<Node> _bagTransform;
    Ref<Node> _spawnTransform;
    Ref<Timeline> _animation;
    std::vector<Ref<Node>> _bags;
    bool _isShown = false;
    int _winStreak = 0;
};

} // namespace pitfold
