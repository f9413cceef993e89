#include "game/ui/home/badges/UIHomeBadgeManager.h"

#include "core/async/Workers.h"
#include "engine/ui/RectTransform.h"

namespace pitfold {
namespace {

std::string NameOf(const IMetaFeatureBadge& badge) {
    return TypeName(typeid(badge));
}

bool Contains(const std::vector<Ref<IMetaFeatureBadge>>& badges, const Ref<IMetaFeatureBadge>& badge) {
    return std::find(badges.begin(), badges.end(), badge) != badges.end();
}

} // namespace

REGISTER_TYPE(UIHomeBadgeManager);

void UIHomeBadgeManager::Describe(Fields& fields) {
    fields("_badgesContainer", _badgesContainer);
    fields("_leftColumn", _leftColumn);
    fields("_rightColumn", _rightColumn);
    fields("_maxBadgesPerColumn", _maxBadgesPerColumn);
}

void UIHomeBadgeManager::OnCreate() {
    BadgeVisibleRequestChanged.Subscribe(this, [this](const Ref<IMetaFeatureBadge>& badge) {
        if (IsRegistered(badge)) ScheduleLayoutRefresh();
    });
    for (const auto& badge : _badgesContainer->GetAllInChildren<UILegacyFeatureBadge>(Search::IncludeInactive)) {
        badge->Init();
        RegisterBadge(badge, false);
    }
    // A badge's timer or tag may come and go between layouts, and the window may change its shape.
    for (const Ref<Node>& column : {_leftColumn, _rightColumn})
        column->Get<RectTransform>()->Resized.Subscribe(this, [this, column] { FitToRoom(column); });
    Get<RectTransform>()->Resized.Subscribe(this, [this] {
        FitToRoom(_leftColumn);
        FitToRoom(_rightColumn);
    });
}

void UIHomeBadgeManager::FitToRoom(const Ref<Node>& column) const {
    const float room = Get<RectTransform>()->Height();
    const float height = column->Get<RectTransform>()->Height();
    column->SetLocalScale(height > room && height > 0 ? room / height : 1.0f);
}

bool UIHomeBadgeManager::IsRegistered(const Ref<IMetaFeatureBadge>& badge) const {
    return Contains(_allBadges, badge);
}

void UIHomeBadgeManager::RegisterBadge(Ref<IMetaFeatureBadge> badge, bool refreshLayout) {
    if (IsRegistered(badge)) return;
    Log::Info("[UIHomeBadgeManager] Registering badge {}", NameOf(*badge));
    _allBadges.push_back(badge);
    if (refreshLayout) ScheduleLayoutRefresh();
}

void UIHomeBadgeManager::UnregisterBadge(Ref<IMetaFeatureBadge> badge) {
    if (!std::erase(_allBadges, badge)) return;
    if (badge) Log::Info("[UIHomeBadgeManager] Unregistering badge {}", NameOf(*badge));
    ScheduleLayoutRefresh();
}

void UIHomeBadgeManager::ScheduleLayoutRefresh() {
    PostToMain(Guard(this, [this] { RefreshLayout(); }));
}

UIHomeBadgeManager::Badges UIHomeBadgeManager::BadgesFor(ColumnType column) const {
    Badges badges;
    for (const auto& badge : _allBadges)
        if (badge->ShouldBeVisible() && badge->Position().Column == column) badges.push_back(badge);
    std::ranges::stable_sort(badges, {}, [](const auto& badge) { return badge->Position().Priority; });
    badges.resize(std::min(badges.size(), size_t(std::max(_maxBadgesPerColumn, 0))));
    return badges;
}

void UIHomeBadgeManager::RefreshLayout() {
    std::erase_if(_allBadges, [](const auto& badge) { return !badge; });
    const Badges left = BadgesFor(ColumnType::Left);
    const Badges right = BadgesFor(ColumnType::Right);

    for (const auto& badge : Badges(_allBadges))
        if (!Contains(left, badge) && !Contains(right, badge)) badge->SetVisible(false, _badgesContainer, 0);
    for (size_t index = 0; index < left.size(); ++index)
        left[index]->SetVisible(true, _leftColumn, int(index));
    for (size_t index = 0; index < right.size(); ++index)
        right[index]->SetVisible(true, _rightColumn, int(index));
}

} // namespace pitfold
