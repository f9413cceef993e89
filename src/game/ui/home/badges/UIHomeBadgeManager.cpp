/*
 * Chooses which registered badges are shown, puts them in two columns, and lets the columns' size
 * changes drive the fitting. Changes to the badges lead to ScheduleLayoutRefresh, and
 * RefreshLayout then fills the main columns. When a column's size changes, its Resized event calls
 * FitToRoom and posts Overflow, which moves at most one badge and so sets off the next round.
 */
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
    fields("_leftOverflow", _leftOverflow, Mark::Optional);
    fields("_rightOverflow", _rightOverflow, Mark::Optional);
    fields("_overflowGap", _overflowGap);
}

void UIHomeBadgeManager::OnCreate() {
    BadgeVisibleRequestChanged.Subscribe(this, [this](const Ref<IMetaFeatureBadge>& badge) {
        if (IsRegistered(badge)) ScheduleLayoutRefresh();
    });
    // No refresh is asked for here, since Start schedules the first layout.
    for (const auto& badge : _badgesContainer->GetAllInChildren<UILegacyFeatureBadge>(Search::IncludeInactive)) {
        badge->Init();
        RegisterBadge(badge, false);
    }
    // A badge's timer or tag may come and go between layouts, and the window may change its shape.
    for (const auto& [column, overflow] : {std::pair(_leftColumn, _leftOverflow), std::pair(_rightColumn, _rightOverflow)}) {
        column->Get<RectTransform>()->Resized.Subscribe(this, [this, column, overflow] {
            // Not in the middle of the layout that told of the change.
            if (overflow) PostToMain(this, [this, column, overflow] { Overflow(column, overflow); });
            FitToRoom(column);
        });
        if (overflow)
            overflow->Get<RectTransform>()->Resized.Subscribe(this, [this, overflow] { FitToRoom(overflow); });
    }
    // A new shape may give the overflowing columns room, or take it away: the badges go back to their columns first.
    Get<RectTransform>()->Resized.Subscribe(this, [this] {
        FitToRoom(_leftColumn);
        FitToRoom(_rightColumn);
        ScheduleLayoutRefresh();
    });
}

void UIHomeBadgeManager::Overflow(const Ref<Node>& column, const Ref<Node>& overflow) const {
    const auto active = [](const Ref<Node>& badge) { return badge->IsActive(); };
    const std::vector<Ref<Node>> badges = column->Children();
    // The only active badge of a column is not moved, however tall it is; FitToRoom shrinks the
    // column instead.
    if (std::ranges::count_if(badges, active) < 2) return;
    if (column->Get<RectTransform>()->Height() <= RoomOf(column)) return;
    // One badge at a time, the last first, so that the column keeps the highest priorities; the move lays the column
    // out again, which brings the next one here while it is still too tall and the second column has room.
    const Ref<Node> last = *std::ranges::find_if(badges.rbegin(), badges.rend(), active);
    const bool started = std::ranges::any_of(overflow->Children(), active);
    // The gap counts only once the second column holds an active badge. With badges of 140 and one
    // already there, the next needs 140 + 22 + 140 = 302.
    const float needed = overflow->Get<RectTransform>()->Height() + (started ? _overflowGap : 0) +
                         last->Get<RectTransform>()->Height();
    if (needed > RoomOf(overflow)) return;
    last->SetParent(overflow, Keep::LocalPose);
    // Badges arrive from the last to the first, so each goes ahead of those before it: D and then
    // C gives C, D.
    last->SetAsFirstSibling();
}

float UIHomeBadgeManager::RoomOf(const Ref<Node>& column) {
    return RectTransform::Of(column->Parent())->Height();
}

// A column of 750 in a room of 600 is scaled to 0.8, and one that fits goes back to 1.
void UIHomeBadgeManager::FitToRoom(const Ref<Node>& column) const {
    const float room = RoomOf(column);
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

// Posted rather than run at once, so that a badge that raises the event inside SetVisible does not
// start a layout within the layout.
void UIHomeBadgeManager::ScheduleLayoutRefresh() {
    PostToMain(this, [this] { RefreshLayout(); });
}

// Smaller priority numbers come first, unlike those of banners, and equal ones keep their order of
// registration. Priorities 3, 1, 1 with a maximum of 2 leave the two badges of 1. A maximum of
// zero or less leaves none.
UIHomeBadgeManager::Badges UIHomeBadgeManager::BadgesFor(ColumnType column) const {
    Badges badges;
    for (const auto& badge : _allBadges)
        if (badge->ShouldBeVisible() && badge->Position().Column == column) badges.push_back(badge);
    std::ranges::stable_sort(badges, {}, [](const auto& badge) { return badge->Position().Priority; });
    badges.resize(std::min(badges.size(), size_t(std::max(_maxBadgesPerColumn, 0))));
    return badges;
}

void UIHomeBadgeManager::RefreshLayout() {
    // Badges that are gone have to leave first, because BadgesFor calls into each one without a
    // check.
    std::erase_if(_allBadges, [](const auto& badge) { return !badge; });
    const Badges left = BadgesFor(ColumnType::Left);
    const Badges right = BadgesFor(ColumnType::Right);

    // Walks a copy, so that a badge registered or unregistered in the course of SetVisible does
    // not disturb the loop.
    for (const auto& badge : Badges(_allBadges))
        if (!Contains(left, badge) && !Contains(right, badge)) badge->SetVisible(false, _badgesContainer, 0);
    // Every chosen badge is given its main column again, even one that Overflow had moved; the
    // size changes that follow decide anew what moves.
    for (size_t index = 0; index < left.size(); ++index)
        left[index]->SetVisible(true, _leftColumn, int(index));
    for (size_t index = 0; index < right.size(); ++index)
        right[index]->SetVisible(true, _rightColumn, int(index));
}

} // namespace pitfold
