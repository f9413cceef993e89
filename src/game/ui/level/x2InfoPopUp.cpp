/*
 * Fades a bubble in, leaves it up to be read, then fades it out, ignoring further requests until
 * it has gone.
 */
#include "game/ui/level/x2InfoPopUp.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTween.h"
#include "game/config/ISoundManager.h"

namespace pitfold {
namespace {

constexpr float FadeSeconds = 0.3f;
constexpr float ReadingSeconds = 3;

} // namespace

// Content takes only a name with a capital for a component.
REGISTER_TYPE_AS(x2InfoPopUp, "X2InfoPopUp");
REGISTER_HANDLER(x2InfoPopUp, ShowPopUp);

void x2InfoPopUp::Describe(Fields& fields) {
    fields("canvasGroup", _canvasGroup);
}

void x2InfoPopUp::OnEnable() {
    Tween::Kill(this);
    _canvasGroup->Alpha = 0;
    _showingInfoPopUp = false;
}

void x2InfoPopUp::ShowPopUp() {
    // The flag stays set for the whole 0.3 + 3 + 0.3 = 3.6 s, so a call in that time does not even
    // play the sound.
    if (std::exchange(_showingInfoPopUp, true)) return;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Bubble);
    Tween::Sequence(this)
        .Append(UiTween::Fade(_canvasGroup, 1, FadeSeconds))
        .AppendInterval(ReadingSeconds)
        .OnComplete([this] { HideInfoPopUp(); });
}

void x2InfoPopUp::HideInfoPopUp() {
    // Targeting this component lets the kill in OnEnable reach the fade-out too.
    UiTween::Fade(_canvasGroup, 0, FadeSeconds).Target(this).OnComplete([this] { _showingInfoPopUp = false; });
}

} // namespace pitfold
