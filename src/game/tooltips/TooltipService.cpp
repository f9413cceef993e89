/*
 * Carries out a tooltip's life: load the style, borrow a copy from the pool, fill it, wait for its
 * size to settle, place it, then switch on input handling and perhaps a timer to hide it. The
 * steps run as one coroutine per show, and each show has its own cancellation token. Since
 * `HideTooltip` or a newer show can come in at any await, the steps check the token before they go
 * on. `_activeTooltip` marks the copy that `HideTooltip` has to give back.
 */
#include "game/tooltips/TooltipService.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/layout/Layout.h"
#include "game/tooltips/TooltipData.h"
#include "game/tooltips/TooltipManager.h"
#include "game/tooltips/TooltipPool.h"
#include "game/tooltips/config/TooltipConfig.h"
#include "game/tooltips/views/TooltipContentRenderer.h"
#include "game/tooltips/views/TooltipController.h"
#include "game/tooltips/views/TooltipInputHandler.h"

namespace pitfold {
namespace {

// Where a filled tooltip waits, if the config asks for it, until its size is known.
const Vec2 OffScreen{-10000};
constexpr int StablePassesWanted = 2;

std::string SizeText(Vec2 size) {
    return fmt::format("({:.2f}, {:.2f})", size.x, size.y);
}

} // namespace

void TooltipService::ShowTooltip(Anchor target, TooltipData data, Style style) {
    HideTooltip();
    // The old source has just been cancelled, so the new show needs a fresh one or it would stop
    // at its first check.
    _cancellationTokenSource = {};
    RunShow(target, std::move(data), TooltipStyleRegistry::GetValidatedStyle(style.Key).Key(),
            _cancellationTokenSource.Token());
}

void TooltipService::HideTooltip() {
    // Cancelling comes first, so that a show still under way cannot carry on with the copy
    // returned below. The exchange empties the field, which makes a second call harmless to the
    // pool.
    _cancellationTokenSource.Cancel();
    if (_activeTooltip) _with.Pool->ReturnTooltip(std::exchange(_activeTooltip, {}));
    _with.InputHandler->SetActive(false);
}

// `ShowTooltip` drops this task, so errors have to be dealt with here.
Task<> TooltipService::RunShow(Anchor target, TooltipData data, std::string styleKey, CancellationToken token) {
    try {
        co_await ShowTooltipAsync(target, std::move(data), std::move(styleKey), token);
    } catch (const std::exception& error) {
        // A cancelled show must not reach `HideTooltip`, which would take down the newer show that
        // replaced it.
        if (token.IsCancelled()) co_return;
        Log::Error("Error showing tooltip: {}", error.what());
        HideTooltip();
    }
}

Task<> TooltipService::ShowTooltipAsync(Anchor target, TooltipData data, std::string styleKey,
                                        CancellationToken token) {
    co_await _with.ContentRenderer->SetTooltipStyleAsync(styleKey);
    if (token.IsCancelled()) co_return;
    if (const Ref<TooltipManager> manager = TooltipManager::Instance())
        manager->RegisterSingleLoadedPrefabIfNeeded(styleKey);

    const Ref<Node> tooltip = co_await _with.Pool->GetTooltipAsync(styleKey, data.Axis);
    // This copy is not yet in `_activeTooltip`, so `HideTooltip` could not have returned it;
    // without this it would be lost to the pool.
    if (token.IsCancelled()) co_return _with.Pool->ReturnTooltip(tooltip);
    if (!tooltip)
        co_return Log::Error("Failed to get tooltip from pool for style {} and axis {}", styleKey, EnumName(data.Axis));
    _activeTooltip = tooltip;

    const Ref<TooltipController> controller = Fill(data);
    co_await WaitForLayoutCompletion(controller, token);
    PositionTooltip(*Require(target, "the tooltip's target"), *controller, data.Axis);
    SetupTooltipBehavior(token);
}

Ref<TooltipController> TooltipService::Fill(const TooltipData& data) {
    _activeTooltip->SetParent(_with.TooltipCanvas->GetNode(), Keep::LocalPose);
    // Moved before it is activated, so that it does not appear at its previous place.
    RectTransform::Of(_activeTooltip)->SetAnchoredPosition(_with.Config->PreventCenterFlash ? OffScreen : Vec2());
    _activeTooltip->SetActive(true);
    const Ref<TooltipController> controller = _activeTooltip->Get<TooltipController>();
    controller->Initialize(_with.ContentRenderer);
    controller->SetLayoutConfig(_with.LayoutConfig);
    controller->SetContent(TooltipViewModel::FromData(data));
    return controller;
}

// Ends after two stable passes in a row or at the frame limit. Sizes of 0, 300, 300, 300 take four
// frames: the first is stable but empty, the second is a jump, the last two count. A limit of zero
// skips the wait.
Task<> TooltipService::WaitForLayoutCompletion(Ref<TooltipController> controller, CancellationToken token) {
    const int frameLimit = _with.Config->LayoutCalculationFrames;
    Vec2 previous;
    int frames = 0;
    for (int stablePasses = 0; frames < frameLimit && stablePasses < StablePassesWanted;) {
        co_await NextFrame();
        // Throwing ends the whole show, so nothing after the wait touches a copy that was already
        // handed back.
        token.ThrowIfCancelled();
        const Vec2 size = controller->GetContentSize();
        const bool stable =
            glm::distance(size, std::exchange(previous, size)) < TooltipConstants::SIZE_STABILIZATION_THRESHOLD;
        stablePasses = stable && size != Vec2() ? stablePasses + 1 : 0;
        if (++frames == 1)
            Log::Info("🎯 Tooltip layout calculation: Frame {}, Size: {}, Max frames: {}", frames, SizeText(size),
                      frameLimit);
    }
    // The loop may have stopped at the limit with the size still changing, so the layout is
    // rebuilt before `PositionTooltip` reads it.
    Layout::RebuildNow();
    Log::Info("✅ Tooltip layout completed in {} frames, final size: {}", frames,
              SizeText(controller->GetContentSize()));
}

void TooltipService::PositionTooltip(const RectTransform& target, TooltipController& controller,
                                     TooltipAxis axis) const {
    const TooltipPositionResult result =
        _with.PositionStrategy->Calculate(TooltipTarget::Of(target), controller.GetContentSize(), axis);
    // The strategies work in canvas units, so the position is scaled back to pixels.
    controller.GetNode()->SetPosition({result.Position * Canvas::ScaleFactor(), 0});
    controller.SetArrowDirection(result.ArrowPointsUp, result.Axis, result.ArrowPointsLeft);
    if (result.Axis == TooltipAxis::Horizontal)
        controller.SetArrowVerticalPosition(result.ArrowNormalizedPosition);
    else
        controller.SetArrowHorizontalPosition(result.ArrowNormalizedPosition);
    if (result.UseContentOffset) controller.SetContentOffset(result.ContentOffset);
}

void TooltipService::SetupTooltipBehavior(CancellationToken token) {
    _with.InputHandler->SetActive(true);
    if (_with.Config->AutoHide && _with.Config->AutoHideDelay > 0) AutoHideAsync(_with.Config->AutoHideDelay, token);
}

// The token ties the timer to its own show; otherwise an old timer could hide a later tooltip.
Task<> TooltipService::AutoHideAsync(float delay, CancellationToken token) {
    co_await WaitRealSeconds(delay, token);
    HideTooltip();
}

} // namespace pitfold
