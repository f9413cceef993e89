/*
 * Turns a view model into nodes under a tooltip's container, using the templates loaded for the
 * current style. Setting a style stores its key and asks the provider to load; rendering later
 * looks up the loaded assets by that key. Reward items come from the manager's pool, while text,
 * rows and custom content are instantiated. Rendering never waits for a load, so a style should be
 * loaded before its content is drawn.
 */
#include "game/tooltips/views/TooltipContentRenderer.h"

#include "engine/ui/text/TextLabel.h"
#include "game/tooltips/AddressableTooltipProvider.h"
#include "game/tooltips/TooltipManager.h"
#include "game/tooltips/TooltipPool.h"
#include "game/tooltips/views/TooltipRewardItemView.h"
#include "game/tooltips/views/TooltipRewardsRowView.h"

namespace pitfold {

AddressableTooltipContentRenderer::AddressableTooltipContentRenderer(
    Prefab<> rewardItemPrefab, Prefab<> tooltipRewardsRowPrefab,
    std::shared_ptr<AddressableTooltipProvider> styleProvider)
    : _rewardItemPrefab(std::move(rewardItemPrefab)),
      _tooltipRewardsRowPrefab(std::move(tooltipRewardsRowPrefab)),
      _styleProvider(std::move(styleProvider)) {}

// The parts are added in a fixed order: text, single reward, grid rows, custom content. They don't
// exclude one another, so a model that has several shows them all.
void AddressableTooltipContentRenderer::RenderContent(const TooltipViewModel& viewModel, Ref<Node> contentContainer) {
    // Without this, a reused container would keep the items of its previous tooltip.
    ClearContent(contentContainer);
    if (viewModel.HasText()) RenderText(viewModel.DisplayText, contentContainer);
    // The reward is dereferenced, so the test must come first.
    if (viewModel.HasSingleReward()) RenderSingleReward(*viewModel.SingleTooltipReward, contentContainer);
    RenderRewardGrid(viewModel.RewardGrid, contentContainer);
    if (viewModel.HasCustomContent()) viewModel.CustomContent.Instantiate(contentContainer);
    // Runs once all the items exist, so that sizes read after this call take them into account.
    Layout::RebuildNow();
}

// Pooled items have to go back to the pool for reuse; children are destroyed only when there is no
// manager or no pool.
void AddressableTooltipContentRenderer::ClearContent(Ref<Node> contentContainer) {
    const Ref<TooltipManager> manager = TooltipManager::Instance();
    if (manager && manager->Pool())
        manager->Pool()->ReturnAllUIComponents(contentContainer);
    else
        contentContainer->DestroyChildren();
}

void AddressableTooltipContentRenderer::SetTooltipStyle(const std::string& styleKey) {
    // Stored before the bundle is checked, so an unknown key still becomes the current style and
    // later lookups use it.
    _currentTooltipStyle = styleKey;
    if (!_styleProvider->GetStyleBundle(styleKey)) Log::Warning("Could not get style bundle for {}", styleKey);
    _styleProvider->PreloadTooltipPrefab(styleKey);
}

// Takes the key by value because the coroutine still needs it after the wait, when a caller's
// string may be gone.
Task<> AddressableTooltipContentRenderer::SetTooltipStyleAsync(std::string styleKey) {
    _currentTooltipStyle = styleKey;
    // Ends here without loading, but the key stays the current one.
    if (!_styleProvider->GetStyleBundle(styleKey))
        co_return Log::Warning("Could not get style bundle for {}", styleKey);
    Log::Info("Loading style assets for {}...", styleKey);
    co_await _styleProvider->LoadStyleAssetsAsync(styleKey);
    // Finishing the load doesn't prove that every template arrived, so the outcome is asked for
    // separately.
    if (_styleProvider->IsStyleFullyLoaded(styleKey))
        Log::Info("✅ Style {} assets fully loaded - Plus separator: True", styleKey);
    else
        Log::Warning("⚠️ Style {} assets not fully loaded - Some prefabs may be missing", styleKey);
}

// The label may sit anywhere among the new node's children, but the template must have one, as the
// result is used unchecked.
void AddressableTooltipContentRenderer::RenderText(const std::string& text, Ref<Node> container) const {
    const std::shared_ptr<Template> prefab = GetTextItemPrefab();
    if (!prefab) return Log::Warning("No text item prefab available for style {}", _currentTooltipStyle);
    Instantiate(prefab->Root(), container)->GetInChildren<TextLabel>()->SetText(text);
}

void AddressableTooltipContentRenderer::RenderSingleReward(const TooltipRewardViewModel& reward,
                                                           Ref<Node> container) const {
    // The text names the purpose of the request. No pool means no reward, but the rest of the
    // tooltip is still rendered.
    const Ref<TooltipPool> pool = TooltipManager::PoolFor("render single reward");
    if (!pool) return;
    const Ref<Node> item = pool->GetRewardItem();
    if (!item) return Log::Warning("Failed to get reward item from pool");
    item->SetParent(container, Keep::LocalPose);
    item->Get<TooltipRewardItemView>()->SetReward(reward);
}

// Splits the rewards into rows of at most three. With 7 rewards, first is 0, 3 and 6, and the rows
// hold 3, 3 and 1. An empty list makes no row.
void AddressableTooltipContentRenderer::RenderRewardGrid(std::span<const TooltipRewardViewModel> rewards,
                                                         Ref<Node> container) const {
    constexpr size_t MaxPerRow = 3;
    for (size_t first = 0; first < rewards.size(); first += MaxPerRow)
        RenderTooltipRewardsRow(rewards.subspan(first, std::min(MaxPerRow, rewards.size() - first)), container);
}

// Views the caller's rewards through a span, which must stay valid until the row is filled.
void AddressableTooltipContentRenderer::RenderTooltipRewardsRow(std::span<const TooltipRewardViewModel> rewards,
                                                                Ref<Node> container) const {
    if (!_tooltipRewardsRowPrefab) return Log::Warning("Tooltip rewards row prefab not configured");
    const Ref<TooltipRewardsRowView> row =
        _tooltipRewardsRowPrefab.Instantiate(container)->Get<TooltipRewardsRowView>();
    if (!row) return;
    // SetRewards fills the row at once, so the style and both templates must be set before it. The
    // item template goes to the pool, from which the row then takes its items.
    row->SetCurrentStyle(_currentTooltipStyle);
    row->SetRewardItemPrefab(_rewardItemPrefab.Source.Shared());
    // May be null, in which case the row logs the gap and shows its rewards without separators.
    row->SetPlusSeparatorPrefab(GetPlusSeparatorPrefab());
    row->SetRewards(rewards);
}

// Has no fallback to the default style, unlike the plus separator; null makes RenderText leave the
// text out.
std::shared_ptr<Template> AddressableTooltipContentRenderer::GetTextItemPrefab() const {
    const std::shared_ptr<LoadedStyleAssets> assets = _styleProvider->GetLoadedAssets(_currentTooltipStyle);
    if (assets && assets->TextItemPrefab) return assets->TextItemPrefab;
    Log::Warning("Text item prefab not loaded for style {}", _currentTooltipStyle);
    return nullptr;
}

// Tries the current style, then the default one, and returns null if neither has a separator
// loaded.
std::shared_ptr<Template> AddressableTooltipContentRenderer::GetPlusSeparatorPrefab() const {
    const std::shared_ptr<LoadedStyleAssets> assets = _styleProvider->GetLoadedAssets(_currentTooltipStyle);
    if (assets && assets->PlusSeparatorPrefab) return assets->PlusSeparatorPrefab;
    // Compares the text of the keys. For the default style a second lookup would only repeat the
    // first.
    if (_currentTooltipStyle != TooltipStyles::DefaultKey) {
        Log::Warning("⚠️ Plus separator not available for {}, trying Default style fallback", _currentTooltipStyle);
        const std::shared_ptr<LoadedStyleAssets> fallback = _styleProvider->GetLoadedAssets(TooltipStyles::DefaultKey);
        if (fallback && fallback->PlusSeparatorPrefab) {
            Log::Info("✅ Using Default style plus separator as fallback");
            return fallback->PlusSeparatorPrefab;
        }
    }
    // Tells two failures apart: assets that loaded without a separator, and a style with no loaded
    // assets at all.
    if (assets)
        Log::Error(Text::Format(
            "❌ Plus separator prefab not loaded for style {0} (Tooltip: {1}, Text: {2}) - plus separators "
            "will be skipped. Check if the PlusSeparatorPrefabReference is correctly configured in the "
            "style bundle.",
            _currentTooltipStyle, bool(assets->TooltipPrefab), bool(assets->TextItemPrefab)));
    else
        Log::Error(
            "❌ No loaded assets found for style {} - plus separators will be skipped. This usually means assets "
            "weren't preloaded or failed to load.",
            _currentTooltipStyle);
    return nullptr;
}

} // namespace pitfold
