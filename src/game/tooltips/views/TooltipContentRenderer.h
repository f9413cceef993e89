#pragma once

#include "engine/scene/Template.h"
#include "game/tooltips/TooltipStyle.h"
#include "game/tooltips/views/TooltipViewModel.h"

namespace pitfold {

class AddressableTooltipProvider;

/// Builds a tooltip's items under its container, and takes them down.
class ITooltipContentRenderer {
public:
    virtual ~ITooltipContentRenderer() = default;
    virtual void RenderContent(const TooltipViewModel& viewModel, Ref<Node> contentContainer) = 0;
    virtual void ClearContent(Ref<Node> contentContainer) = 0;
    /// Each also loads the style's templates.
    virtual void SetTooltipStyle(const std::string& styleKey) = 0;
    virtual Task<> SetTooltipStyleAsync(std::string styleKey) = 0;
};

/// Renders from the provider's templates. What has no template is logged and left out.
class AddressableTooltipContentRenderer final : public Service, public ITooltipContentRenderer {
public:
    AddressableTooltipContentRenderer(Prefab<> rewardItemPrefab, Prefab<> tooltipRewardsRowPrefab,
                                      std::shared_ptr<AddressableTooltipProvider> styleProvider);

    void RenderContent(const TooltipViewModel& viewModel, Ref<Node> contentContainer) override;
    void ClearContent(Ref<Node> contentContainer) override;
    /// Starts the load without waiting for it.
    void SetTooltipStyle(const std::string& styleKey) override;
    Task<> SetTooltipStyleAsync(std::string styleKey) override;

private:
    void RenderText(const std::string& text, Ref<Node> container) const;
    void RenderSingleReward(const TooltipRewardViewModel& reward, Ref<Node> container) const;
    void RenderRewardGrid(std::span<const TooltipRewardViewModel> rewards, Ref<Node> container) const;
    void RenderTooltipRewardsRow(std::span<const TooltipRewardViewModel> rewards, Ref<Node> container) const;
    std::shared_ptr<Template> GetTextItemPrefab() const;
    std::shared_ptr<Template> GetPlusSeparatorPrefab() const;

    Prefab<> _rewardItemPrefab;
    Prefab<> _tooltipRewardsRowPrefab;
    std::shared_ptr<AddressableTooltipProvider> _styleProvider;
    std::string _currentTooltipStyle = TooltipStyles::DefaultKey;
};

} // namespace pitfold
