/*
 * Keeps one template per style and axis plus one for reward items, and lends out copies that
 * `TarvoPool` makes and takes back. Registration puts a poolable component on the template's root,
 * so each copy carries the hooks that reset it on its way out and back. Templates must therefore
 * be registered before a copy is asked for; only `GetTooltipAsync` can fill a gap, by awaiting the
 * registration callback once and looking again. Copies go back through the `Return` methods.
 */
#include "game/tooltips/TooltipPool.h"

#include "game/tooltips/views/TooltipController.h"
#include "game/tooltips/views/TooltipRewardItemView.h"
#include "sdk/pool/TarvoPool.h"

namespace pitfold {

/// Empties a tooltip whenever it leaves the pool or comes back.
class TooltipPoolableComponent final : public PoolableComponent {
public:
    // Clearing on release alone would not do: a copy newly made from the template has never been
    // released.
    void OnSpawned() override {
        PoolableComponent::OnSpawned();
        Get<TooltipController>()->ClearContent();
    }

    void OnReleased() override {
        Get<TooltipController>()->ClearContent();
        PoolableComponent::OnReleased();
    }
};

/// Undoes whatever a reward item's last place did to its pose.
class TooltipRewardItemPoolableComponent final : public PoolableComponent {
public:
    void OnSpawned() override {
        PoolableComponent::OnSpawned();
        ResetRewardItemState();
    }

    void OnReleased() override {
        ResetRewardItemState();
        PoolableComponent::OnReleased();
    }

private:
    void ResetRewardItemState() {
        GetNode()->SetLocalScale(1);
        GetNode()->SetLocalEuler({});
    }
};

REGISTER_TYPE(TooltipPool);
REGISTER_TYPE(TooltipPoolableComponent);
REGISTER_TYPE(TooltipRewardItemPoolableComponent);

void TooltipPool::SetPoolParents(Ref<Node> tooltipParent, Ref<Node> rewardItemParent) {
    _tooltipPoolParent = tooltipParent;
    _rewardItemPoolParent = rewardItemParent;
}

// Registering a style again replaces its template. `GetOrAdd` keeps a template that comes twice
// from getting a second component.
void TooltipPool::RegisterTooltipPrefab(const std::string& styleId, std::shared_ptr<Template> prefab) {
    prefab->Root()->GetOrAdd<TooltipPoolableComponent>();
    _tooltipPrefabs[styleId] = std::move(prefab);
}

void TooltipPool::RegisterTooltipPrefabHorizontal(const std::string& styleId, std::shared_ptr<Template> prefab) {
    prefab->Root()->GetOrAdd<TooltipPoolableComponent>();
    _tooltipPrefabsHorizontal[styleId] = std::move(prefab);
}

void TooltipPool::RegisterRewardItemPrefab(std::shared_ptr<Template> prefab) {
    if (prefab) prefab->Root()->GetOrAdd<TooltipRewardItemPoolableComponent>();
    _rewardItemPrefab = std::move(prefab);
}

// A horizontal request tries the horizontal template first and then the vertical one; a vertical
// request does not look at the horizontal templates.
Ref<Node> TooltipPool::GetTooltip(const std::string& styleId, TooltipAxis axis) {
    const bool horizontal = axis == TooltipAxis::Horizontal;
    if (horizontal && _tooltipPrefabsHorizontal.contains(styleId))
        return Spawn(*_tooltipPrefabsHorizontal.at(styleId), _tooltipPoolParent);
    if (HasPrefabRegistered(styleId)) return Spawn(*_tooltipPrefabs.at(styleId), _tooltipPoolParent);
    if (horizontal) Log::Warning("Horizontal tooltip prefab not found for style {}, falling back to vertical", styleId);
    return {};
}

// `styleId` is taken by value because it is used again after the await, when a caller's string may
// be gone.
Task<Ref<Node>> TooltipPool::GetTooltipAsync(std::string styleId, TooltipAxis axis) {
    const Ref<Node> tooltip = GetTooltip(styleId, axis);
    // If a vertical template exists, registering again could not help, so even an empty result is
    // final.
    if (tooltip || !_onDemandPrefabRegistration || HasPrefabRegistered(styleId)) co_return tooltip;
    try {
        co_await _onDemandPrefabRegistration(styleId);
    } catch (const std::exception& error) {
        Log::Error("Failed to register prefab on-demand for style {}: {}", styleId, error.what());
        co_return nullptr;
    }
    co_return GetTooltip(styleId, axis);
}

Ref<Node> TooltipPool::GetRewardItem() {
    return _rewardItemPrefab ? Spawn(*_rewardItemPrefab, _rewardItemPoolParent) : nullptr;
}

void TooltipPool::ReturnTooltip(Ref<Node> tooltip) {
    if (tooltip) TarvoPool::Release(tooltip);
}

void TooltipPool::ReturnRewardItem(Ref<Node> item) {
    if (item) TarvoPool::Release(item);
}

void TooltipPool::ReturnAllUIComponents(Ref<Node> container) {
    if (!container) return;
    for (const Ref<Node>& child : container->Children()) {
        // Reward items go back first, inactive ones too, or they would be destroyed along with the
        // child that holds them.
        for (const Ref<TooltipRewardItemView>& item :
             child->GetAllInChildren<TooltipRewardItemView>(Search::IncludeInactive))
            ReturnRewardItem(item->GetNode());
        // This child is itself a reward item and now belongs to the pool, so it must not be
        // destroyed.
        if (child->Get<TooltipRewardItemView>()) continue;
        child->SetActive(false);
        child->Destroy();
    }
}

Ref<Node> TooltipPool::Spawn(const Template& prefab, Ref<Node> holder) {
    if (!holder) holder = GetNode();
    const Ref<Node> copy = TarvoPool::Spawn(prefab.Root(), {}, {1, 0, 0, 0}, holder);
    if (!copy) return {};
    copy->SetLocalScale(1);
    // Relies on the component added at registration; there is no null check here.
    const Ref<PoolableComponent> poolable = copy->Get<PoolableComponent>();
    poolable->poolRoot = holder;
    poolable->parentToPool = true;
    return copy;
}

} // namespace pitfold
