#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Animator;

/// Starts a state at a random point, so that copies of a prop are out of step.
class Rnd_Animation final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;

    std::string titleAnim;
};

/// Keeps triggering one of several animations at random.
class RandomAnim final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override { StartRoutine(Play()); }
    Routine Play();

    Ref<Animator> animator;
    int maxRandomValue = 4;
    std::string indexParameter = "RotationIndex";
    std::string triggerParameter = "Rotation";
};

} // namespace pitfold
