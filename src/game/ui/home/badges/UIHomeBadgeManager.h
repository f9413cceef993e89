#pragma once

#include "game/meta/framework/UIMetaFeatureBadgeBase.h"

namespace pitfold {

/// Lays the features' badges out in two columns, by priority. Those past a column's count wait out of sight; a column
/// that is taller than the room shrinks until it fits, so that no badge covers another or goes off the screen.
class UIHomeBadgeManager : public Component {
public:
    static void TriggerBadgeVisibleRequestChanged(Ref<IMetaFeatureBadge> badge) {
        BadgeVisibleRequestChanged.Raise(badge);
    }
    static inline Event<Ref<IMetaFeatureBadge>> BadgeVisibleRequestChanged;

    void Describe(Fields& fields) override;

    void RegisterBadge(Ref<IMetaFeatureBadge> badge, bool refreshLayout);
    void UnregisterBadge(Ref<IMetaFeatureBadge> badge);
    /// At the start of the next frame.
    void ScheduleLayoutRefresh();
    void RefreshLayout();

private:
    using Badges = std::vector<Ref<IMetaFeatureBadge>>;

    void OnCreate() override;
    void Start() override { ScheduleLayoutRefresh(); }
    bool IsRegistered(const Ref<IMetaFeatureBadge>& badge) const;
    Badges BadgesFor(ColumnType column) const;
    void FitToRoom(const Ref<Node>& column) const;

    Ref<Node> _badgesContainer;
    Ref<Node> _leftColumn;
    Ref<Node> _rightColumn;
    int _maxBadgesPerColumn = 5;
    Badges _allBadges;
};

} // namespace pitfold
