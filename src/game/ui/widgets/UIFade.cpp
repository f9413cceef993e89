/*
 * Fades a curtain in at once, and out as a step of the animation queue. After `FadeIn` the curtain
 * stays active and opaque until a `FadeOut` has run.
 */
#include "game/ui/widgets/UIFade.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTween.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

REGISTER_TYPE(UIFade);

namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float FadeOutDelay = 0.5f;

} // namespace

void UIFade::Describe(Fields& fields) {
    fields("_fadeGroup", _fadeGroup);
    fields("_logo", _logo);
    fields("_loadingText", _loadingText);
}

void UIFade::FadeIn(bool showLogo, Action onComplete) {
    ShowDecoration(showLogo);
    ShowAt(0);
    UiTween::Fade(_fadeGroup, 1, FadeSeconds).OnComplete(std::move(onComplete));
}

void UIFade::FadeOut(bool showLogo, Action onComplete) {
    ShowDecoration(showLogo);
    UIManager::Instance()->AnimationQueue->AddCallback(this, "Fade", [this, onComplete](Action endStep) {
        // Set when the step begins, not when it is queued, so the curtain starts opaque whatever
        // its alpha was. It holds for 0.5 seconds and fades for another 0.5.
        ShowAt(1);
        UiTween::Fade(_fadeGroup, 0, FadeSeconds).Delay(FadeOutDelay).OnComplete([this, onComplete, endStep] {
            SetActive(false);
            if (onComplete) Log::Guarded(onComplete);
            // Comes last, so that the queue's step ends only after the curtain is gone and
            // `onComplete` has run.
            endStep();
        });
    });
}

void UIFade::ShowDecoration(bool showLogo) {
    _logo->SetActive(showLogo);
    _loadingText->SetActive(!showLogo);
}

void UIFade::ShowAt(float alpha) {
    SetActive(true);
    _fadeGroup->Alpha = alpha;
}

} // namespace pitfold
