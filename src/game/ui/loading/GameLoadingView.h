#pragma once

#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"

namespace pitfold {

class CanvasGroup;

/// The cover of the scene "Loader". Its tasks end with the fade.
class GameLoadingView final : public Component {
public:
    void Describe(Fields& fields) override;

    Task<> Show();
    Task<> Hide();

private:
    static constexpr float FadeDuration = 0.3f;

    Task<> FadeTo(float alpha, Ease ease);

    Ref<CanvasGroup> _canvasGroup;
    Tween _currentSequence;
};

} // namespace pitfold
