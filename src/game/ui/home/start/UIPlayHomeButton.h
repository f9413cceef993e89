#pragma once

#include "core/time/DateTime.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Button;
class Image;
class Sprite;
class TextLabel;
class UiParticles;
enum class LevelDifficulty;

/// The home page's Play button, which takes its colour from the next level's difficulty.
class UIPlayHomeButton : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<Button> GetButton() const { return _button; }
    void SetLevelType(LevelDifficulty type);
    /// For a reward that lands on it.
    void Bump();

private:
    struct Look {
        AssetRef<pitfold::Sprite> Sprite;
        Color Outline;
        Ref<Node> Banner;

        void Describe(Fields& fields);
    };

    void OnEnable() override;
    void CheckDoubledItems(DateTime now);

    Ref<Button> _button;
    Ref<Node> _buttonTransform;
    Ref<UiParticles> _vfxParticles;
    Ref<Image> _buttonBaseImage;
    Ref<TextLabel> _levelText;
    Look _normal;
    Look _hard;
    Look _extraHard;
    Ref<Node> _x2Icon;
    /// Sparkles over the button for as long as collected items count twice.
    Ref<Node> _x2Fx;
    Ref<TextLabel> _timerTmp;
};

} // namespace pitfold
