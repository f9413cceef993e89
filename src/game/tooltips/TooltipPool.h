#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/tooltips/TooltipAxis.h"

namespace pitfold {

/// Hands out copies of the registered tooltip templates and of the reward item, and takes them back.
class TooltipPool final : public Component {
public:
    using Registration = std::function<Task<>(const std::string& styleId)>;

    /// The inactive holders of idle copies.
    void SetPoolParents(Ref<Node> tooltipParent, Ref<Node> rewardItemParent);
    /// Awaited when a style has no template yet.
    void SetOnDemandPrefabRegistration(Registration callback) { _onDemandPrefabRegistration = std::move(callback); }

    void RegisterTooltipPrefab(const std::string& styleId, std::shared_ptr<Template> prefab);
    void RegisterTooltipPrefabHorizontal(const std::string& styleId, std::shared_ptr<Template> prefab);
    void RegisterRewardItemPrefab(std::shared_ptr<Template> prefab);
    /// A vertical one.
    bool HasPrefabRegistered(const std::string& styleId) const { return _tooltipPrefabs.contains(styleId); }

    /// Each is empty without a template.
    Ref<Node> GetTooltip(const std::string& styleId, TooltipAxis axis = {});
    Task<Ref<Node>> GetTooltipAsync(std::string styleId, TooltipAxis axis = {});
    Ref<Node> GetRewardItem();

    void ReturnTooltip(Ref<Node> tooltip);
    void ReturnRewardItem(Ref<Node> item);
    /// Takes back the reward items among the children, and destroys the rest.
    void ReturnAllUIComponents(Ref<Node> container);

private:
    Ref<Node> Spawn(const Template& prefab, Ref<Node> holder);

    std::map<std::string, std::shared_ptr<Template>> _tooltipPrefabs;
    std::map<std::string, std::shared_ptr<Template>> _tooltipPrefabsHorizontal;
    std::shared_ptr<Template> _rewardItemPrefab;
    Ref<Node> _tooltipPoolParent;
    Ref<Node> _rewardItemPoolParent;
    Registration _onDemandPrefabRegistration;
};

} // namespace pitfold
