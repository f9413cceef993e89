/*
 * Declares the service behind `ITooltipService`, whose two public calls start and end a show that
 * private coroutines carry out. What the service works with is handed over once, at construction.
 * Between the steps of a show, the shared state is the active copy and the cancellation source.
 */
#pragma once

#include "core/async/Cancellation.h"
#include "engine/scene/Node.h"
#include "game/tooltips/ITooltipService.h"

namespace pitfold {

class Canvas;
class ITooltipContentRenderer;
class ITooltipPositionStrategy;
class TooltipConfig;
class TooltipController;
class TooltipInputHandler;
class TooltipLayoutConfig;
class TooltipPool;

/// Runs a show from loading the style to placing the arrow. Each show hides the tooltip before it, and stops a show
/// that is still under way.
class TooltipService final : public Object, public ITooltipService {
public:
    struct Collaborators {
        std::shared_ptr<ITooltipPositionStrategy> PositionStrategy;
        std::shared_ptr<ITooltipContentRenderer> ContentRenderer;
        Ref<Canvas> TooltipCanvas;
        Ref<TooltipInputHandler> InputHandler;
        std::shared_ptr<TooltipConfig> Config;
        /// May be null.
        std::shared_ptr<TooltipLayoutConfig> LayoutConfig;
        Ref<TooltipPool> Pool;
    };

    explicit TooltipService(Collaborators collaborators) : _with(std::move(collaborators)) {}

    using ITooltipService::ShowTooltip;
    void ShowTooltip(Anchor target, TooltipData data, Style style = {}) override;
    void HideTooltip() override;

private:
    // The coroutines take their arguments by value, because a reference to a caller's local would
    // dangle once they are suspended.
    Task<> RunShow(Anchor target, TooltipData data, std::string styleKey, CancellationToken token);
    Task<> ShowTooltipAsync(Anchor target, TooltipData data, std::string styleKey, CancellationToken token);
    Ref<TooltipController> Fill(const TooltipData& data);
    Task<> WaitForLayoutCompletion(Ref<TooltipController> controller, CancellationToken token);
    void PositionTooltip(const RectTransform& target, TooltipController& controller, TooltipAxis axis) const;
    void SetupTooltipBehavior(CancellationToken token);
    Task<> AutoHideAsync(float delay, CancellationToken token);

    Collaborators _with;
    // Set when the pool has delivered a copy, and emptied by `HideTooltip`.
    Ref<Node> _activeTooltip;
    // Replaced for each show, so cancelling one leaves the next untouched.
    CancellationSource _cancellationTokenSource;
};

} // namespace pitfold
