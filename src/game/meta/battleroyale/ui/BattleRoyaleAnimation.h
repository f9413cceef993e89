#pragma once

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/assets/Assets.h"

namespace pitfold {

class TextLabel;

/// The timings of the main screen's texts, buttons and avatars.
class BattleRoyaleAnimationSettings final : public Asset {
public:
    void Describe(Fields& fields) override;

    float ScaleUpMultiplier = 1.2f;
    float ScaleUpDuration = 0.2f;
    Ease ScaleUpEase = Ease::OutBack;
    float ScaleDownDuration = 0.15f;
    Ease ScaleDownEase = Ease::InBack;
    float DelayBetweenTextScaleUpDown = 0.05f;
    float TextChangeDuration = 0.1f;
    Ease TextChangeEase = Ease::Linear;
    float ButtonDelayBeforePlay = 0.3f;
    float ButtonScaleDuration = 0.5f;
    Ease ButtonScaleEase = Ease::OutBack;
    float AvatarHideDuration = 0.4f;
};

/// The main screen's small animations: counters that swell, roll and settle, and a button that grows in.
namespace BattleRoyaleAnimator {

/// Not started here. Without a label or settings the text is set at once and there is no sequence.
std::optional<Tween> AnimateTextUpdate(Ref<TextLabel> text, const std::string& newText,
                                       const BattleRoyaleAnimationSettings* settings);
/// Rolls "a/b" to "c/d"; any other text is set at once.
Tween AnimateNumberText(Ref<TextLabel> text, const std::string& targetText, float duration);
/// "12/100": exactly two whole numbers.
bool TryParseCounterText(std::string_view text, int& current, int& total);
std::optional<Tween> AnimateButtonScaleUp(Ref<Node> button, const BattleRoyaleAnimationSettings* settings);

} // namespace BattleRoyaleAnimator
} // namespace pitfold
