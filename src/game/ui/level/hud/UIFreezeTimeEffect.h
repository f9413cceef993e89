#pragma once

#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace pitfold {

class CanvasGroup;
class Image;

/// Snowflakes that turn and twinkle over the screen while time is frozen.
class UIFreezeTimeEffect final : public Component {
public:
    void Describe(Fields& fields) override;

    void Show();
    void Hide();

private:
    struct Twinkle {
        /// The flake shows while this runs down from 1 to 0.
        float timer;
        float degreesPerSecond;
    };

    void Update() override;

    Ref<CanvasGroup> _canvasGroup;
    std::vector<Ref<Image>> _snowflakes;
    Curve _fadeCurve;
    std::vector<Twinkle> _twinkles;
};

} // namespace pitfold
