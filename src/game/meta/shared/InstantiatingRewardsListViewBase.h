/*
 * Shows rewards through views that are reused from one call to the next: `SetRewards` makes the
 * missing ones, has the subclass fill each by `SetReward`, and destroys the surplus.
 */
#pragma once

#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/config/Rewards.h"
#include "game/ui/widgets/rewards/RewardsListViewBase.h"

namespace pitfold {

/// A list of rewards with one `T` for each, made as they are needed.
template <class T>
class InstantiatingRewardsListViewBase : public RewardsListViewBase {
public:
    void Describe(Fields& fields) override {
        fields("itemContainer", itemContainer);
        fields("itemTemplate", itemTemplate);
        fields("destroyChildrenOnDisable", destroyChildrenOnDisable);
    }

    std::vector<Ref<RectTransform>> Containers() const override { return {itemContainer}; }

    void SetRewards(const std::vector<RewardSettings>& rewards) override {
        for (size_t index = 0; index < rewards.size(); ++index) {
            // The index never runs past the size, so one new view per pass is enough. With 2 views
            // and 3 rewards, only the third pass makes one; with 1 reward, none is made and the
            // second view is destroyed afterwards.
            if (index == instantiatedItems.size())
                instantiatedItems.push_back(itemTemplate.Instantiate(itemContainer->GetNode()));
            SetReward(instantiatedItems[index], rewards[index]);
        }
        KeepFirst(rewards.size());
    }

protected:
    virtual void SetReward(Ref<T> item, const RewardSettings& reward) = 0;

    void OnDisable() override {
        // Without the flag the views outlive a disable, and the next `SetRewards` fills them
        // again.
        if (destroyChildrenOnDisable) KeepFirst(0);
    }

private:
    void KeepFirst(size_t count) {
        // Removing from the back keeps the remaining views matched to their reward indexes.
        for (; instantiatedItems.size() > count; instantiatedItems.pop_back())
            if (const Ref<T> item = instantiatedItems.back()) item->GetNode()->Destroy();
    }

    Ref<RectTransform> itemContainer;
    Prefab<T> itemTemplate;
    bool destroyChildrenOnDisable = false;
    std::vector<Ref<T>> instantiatedItems;
};

} // namespace pitfold
