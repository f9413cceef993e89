/*
 * Lays out one row of rewards side by side, with plus signs between them where wanted. Items are
 * borrowed from the shared pool and handed back before each refill, while separators are
 * instantiated from the style's template. The item template must be registered with the pool, and
 * the separator template set, before SetRewards is called.
 */
#include "game/tooltips/views/TooltipRewardsRowView.h"

#include "engine/ui/layout/LayoutGroup.h"
#include "game/tooltips/TooltipData.h"
#include "game/tooltips/TooltipManager.h"
#include "game/tooltips/TooltipPool.h"
#include "game/tooltips/views/TooltipRewardItemView.h"

namespace pitfold {

REGISTER_TYPE(TooltipRewardsRowView);

void TooltipRewardsRowView::Describe(Fields& fields) {
    fields("_addPlusSeparators", _addPlusSeparators);
    fields("_spacing", _spacing);
    fields("_childAlignment", _childAlignment);
}

void TooltipRewardsRowView::OnCreate() {
    // Adds the layout if the template lacks one, so the settings below have something to act on.
    const Ref<HorizontalLayout> layout = GetNode()->GetOrAdd<HorizontalLayout>();
    layout->SetSpacing(Vec2(_spacing));
    layout->SetAlignment(_childAlignment.Point);
}

void TooltipRewardsRowView::SetRewards(std::span<const TooltipRewardViewModel> rewards) {
    // Comes before the test for an empty list, so passing no rewards empties the row.
    ClearRow();
    if (rewards.empty()) return;
    const Ref<TooltipPool> pool = TooltipManager::PoolFor("get objects from pool");
    if (!pool) return;
    for (size_t i = 0; i < rewards.size(); ++i) {
        // If the pool has no item to give, that reward is skipped and the loop goes on.
        if (const Ref<Node> item = pool->GetRewardItem()) {
            item->SetParent(GetNode(), Keep::LocalPose);
            item->Get<TooltipRewardItemView>()->SetReward(rewards[i]);
        }
        if (ShouldAddSeparator(i, rewards.size())) AddSeparator(i);
    }
    Layout::RebuildNow();
}

// Goes through the same conversion as a whole tooltip. The temporary model lives until the call
// returns, so the span over its grid stays valid.
void TooltipRewardsRowView::SetRewards(const std::vector<RewardSettings>& rewards) {
    SetRewards(TooltipViewModel::FromData(TooltipData::CreateRewardsTooltip(rewards)).RewardGrid);
}

void TooltipRewardsRowView::ClearRow() {
    if (const Ref<TooltipPool> pool = TooltipManager::PoolFor("return objects to pool"))
        pool->ReturnAllUIComponents(GetNode());
}

// Registers with the shared pool rather than keeping the template in this row. Without a pool the
// call does nothing more.
void TooltipRewardsRowView::SetRewardItemPrefab(std::shared_ptr<Template> prefab) {
    if (const Ref<TooltipPool> pool = TooltipManager::PoolFor("set reward item prefab"))
        pool->RegisterRewardItemPrefab(std::move(prefab));
}

// The separator follows the reward at index, so index 0 stands between rewards 0 and 1. Without a
// template it is logged and left out, and the rewards still show.
void TooltipRewardsRowView::AddSeparator(size_t index) {
    if (_plusSeparatorPrefab) {
        Instantiate(_plusSeparatorPrefab->Root(), GetNode());
        return Log::Info("✅ Created plus separator for style {}", _currentStyle);
    }
    Log::Error("❌ Plus separator prefab not set for style {}! This indicates the style assets may not have finished "
               "loading. Skipping separator.",
               _currentStyle);
    Log::Warning("🔍 Debug: Current style = {}, Plus prefab = {}", _currentStyle, "none");
    Log::Warning("⚠️ Failed to create plus separator between reward {} and {} for style {}", index, index + 1,
                 _currentStyle);
}

} // namespace pitfold
