#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// A decoration that ducks when the hole passes. Its collider carries the tag below.
class GroundDecorationElement final : public Component {
public:
    static constexpr std::string_view ColliderTag = "GroundElement";

    void Describe(Fields& fields) override;
    void Show();
    void Hide();

    bool IsShown = true;

private:
    float _positionYShown = 0;
    float _positionYHidden = -1;
};

} // namespace pitfold
