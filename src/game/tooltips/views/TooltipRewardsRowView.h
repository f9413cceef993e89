/*
 * Takes the rewards of a tooltip either as ready view models or as raw settings, and keeps the
 * spacing, alignment, style and separator template for their row. The separator template belongs
 * to one row, while the reward item template is set through a static method, without a row at
 * hand.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/tooltips/views/TooltipViewModel.h"

namespace pitfold {

/// A row of rewards with plus signs between them.
class TooltipRewardsRowView final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetRewards(std::span<const TooltipRewardViewModel> rewards);
    void SetRewards(const std::vector<RewardSettings>& rewards);
    void ClearRow();

    /// Makes it the pool's.
    static void SetRewardItemPrefab(std::shared_ptr<Template> prefab);
    void SetPlusSeparatorPrefab(std::shared_ptr<Template> prefab) { _plusSeparatorPrefab = std::move(prefab); }
    void SetCurrentStyle(std::string styleKey) { _currentStyle = std::move(styleKey); }
    // With three rewards, indices 0 and 1 get a separator and index 2 does not. Adding to `index`,
    // not subtracting from `count`, keeps a count of zero from wrapping round.
    bool ShouldAddSeparator(size_t index, size_t count) const { return _addPlusSeparators && index + 1 < count; }

private:
    void OnCreate() override;
    void AddSeparator(size_t index);

    bool _addPlusSeparators = true;
    float _spacing = 10;
    Alignment _childAlignment;
    std::string _currentStyle = "Default";
    std::shared_ptr<Template> _plusSeparatorPrefab;
};

} // namespace pitfold
