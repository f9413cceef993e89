/*
 * Shows start-up progress as a bar whose width follows a value, with a message and a player id.
 * Show resets it as the component is created, and SetProgress then glides the bar towards each new
 * value. Hide only fades the group: unloading the scene is left to its caller.
 */
#include "game/ui/loading/PlayFabLoadingView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/ui/widgets/UiPlayerIdWidget.h"

namespace pitfold {
namespace {

constexpr float LoadingWidthMin = 95;
constexpr float LoadingWidthMax = 470;
constexpr float TweenSeconds = 0.3f;

} // namespace

REGISTER_TYPE(PlayFabLoadingView);

void PlayFabLoadingView::Describe(Fields& fields) {
    fields("_canvasGroup", _canvasGroup);
    fields("_loadingBarContainer", _loadingBarContainer);
    fields("_loadingImage", _loadingImage);
    fields("_playerIdWidget", _playerIdWidget, Mark::Optional);
    fields("_loadingText", _loadingText);
}

void PlayFabLoadingView::Show() {
    _canvasGroup->Alpha = 1;
    _loadingBarContainer->SetActive(true);
    _loadingText->SetActive(true);
    // Ended before the reset, since a running progress tween would overwrite the zero.
    Tween::Kill(this);
    ShowProgress(0);
    if (_playerIdWidget) {
        _playerIdWidget->SetActive(true);
        _playerIdWidget->Initialize("");
    }
    SetActive(true);
}

Task<> PlayFabLoadingView::Hide() {
    _canvasGroup->Alpha = 1;
    return UiTween::Fade(_canvasGroup, 0, TweenSeconds).Ended();
}

void PlayFabLoadingView::SetProgress(float value) {
    Tween::Kill(this);
    // Starts from the value on screen, so a bar caught at 0.4 on its way to 0.6 moves on from 0.4
    // without a jump.
    Tween::Value(this, _shownProgress, value, TweenSeconds, [this](float shown) {
        ShowProgress(shown);
    }).Ease(Ease::Linear);
}

void PlayFabLoadingView::SetLoadingText(const std::string& text) {
    _loadingText->SetText(text);
}

void PlayFabLoadingView::ShowProgress(float value) {
    _shownProgress = value;
    // Progress 0 gives a width of 95, 0.5 gives 282.5 and 1 gives 470.
    _loadingImage->GetRect()->SetWidth(Math::Lerp(LoadingWidthMin, LoadingWidthMax, value));
}

} // namespace pitfold
