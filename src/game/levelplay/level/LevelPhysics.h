#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Gives the physics the settings that a level is tuned for.
class LevelPhysics final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    float _gravity = 30;
    int _solverIterations = 8;
    /// For each layer that takes part, what it collides with. Naming a pair once is enough.
    OrderedMap<std::string, std::vector<std::string>> _collisions;
};

} // namespace pitfold
