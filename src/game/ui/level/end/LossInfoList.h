#pragma once

#include "engine/scene/Template.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"

namespace pitfold {

/// The templates of the game's own loss-info items.
class EndOfLevelLegacyLossWarningInfoItemSO final : public Asset {
public:
    void Describe(Fields& fields) override { fields("lossInfoItemTemplates", LossInfoItemTemplates); }

    std::vector<Prefab<UILossWarningInfoItemBase>> LossInfoItemTemplates;
};

/// A row of all that is at stake: the life, and whatever the features add. The last loss warning and the quit
/// confirmation each have one. The game's own items, and those that running features register, are made when it is
/// first used.
class LossInfoList final : public Component {
public:
    using Item = Ref<UILossWarningInfoItemBase>;

    void Describe(Fields& fields) override;

    void RegisterLossWarningInfoItem(Item item);
    void UnregisterLossWarningInfoItem(Item item) { std::erase(_lossWarningInfoItems, item); }
    /// Binds the first item of that class, if there is one.
    template <class TLossWarningInfoItem>
    void InitializeLossInfoItem(std::shared_ptr<EndOfLevelViewModelBase> viewModel) {
        Initialize();
        for (Item item : _lossWarningInfoItems)
            if (item.As<TLossWarningInfoItem>()) return item->BindViewModel(std::move(viewModel));
    }

    /// Shows the life, unless it is not at stake, and the first items that say they should, up to `places` in all.
    void Show(size_t places, bool (UILossWarningInfoItemBase::*shouldShow)() const);

    /// The first levels are played again at once, with full lives, so leaving one costs nothing.
    static bool IsReplayedAtOnce();
    /// Whether losing or leaving this level costs a life.
    static bool StakesALife();

private:
    void Initialize();

    AssetRef<EndOfLevelLegacyLossWarningInfoItemSO> _legacyLossWarningInfoItemSo;
    Ref<Node> _heart;
    std::vector<Item> _lossWarningInfoItems;
    bool _isInitialized = false;
};

} // namespace pitfold
