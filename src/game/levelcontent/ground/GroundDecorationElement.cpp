#include "game/levelcontent/ground/GroundDecorationElement.h"

#include "engine/anim/Tween.h"

namespace pitfold {

// Moves a decoration between two heights, at once when shown and with a short tween when hidden.
REGISTER_TYPE(GroundDecorationElement);

void GroundDecorationElement::Describe(Fields& fields) {
    fields("_positionYShown", _positionYShown);
    fields("_positionYHidden", _positionYHidden);
}

void GroundDecorationElement::Show() {
    IsShown = true;
    // A duck still under way would go on pulling the node down after the height is set, so it is
    // ended first.
    Tween::Kill(GetNode());
    GetNode()->SetLocalPosition(Math::Flat(GetNode()->LocalPosition()) + Math::Up * _positionYShown);
}

void GroundDecorationElement::Hide() {
    constexpr float duckSeconds = 0.2f;
    IsShown = false;
    Tween::Kill(GetNode());
    Tween::LocalMoveY(GetNode(), _positionYHidden, duckSeconds).Ease(Ease::OutBack);
}

} // namespace pitfold
