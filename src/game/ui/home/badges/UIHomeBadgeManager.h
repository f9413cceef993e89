#pragma once

#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

/// Lays the features' badges out in two columns, by priority. Those past a column's count wait out of sight. A column
/// that is taller than the room goes on in a second column beside it, towards the middle, in a room of its own that
/// keeps clear of the level's title and of Play; a column that is still too tall shrinks until it fits, so that no
/// badge covers another or goes off the screen.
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
    /// The height that a column may take: its parent's.
    static float RoomOf(const Ref<Node>& column);
    void Overflow(const Ref<Node>& column, const Ref<Node>& overflow) const;

    Ref<Node> _badgesContainer;
    Ref<Node> _leftColumn;
    Ref<Node> _rightColumn;
    Ref<Node> _leftOverflow;
    Ref<Node> _rightOverflow;
    /// Between two badges of a second column, as between those of the first.
    float _overflowGap = 22;
    int _maxBadgesPerColumn = 5;
    Badges _allBadges;
};

} // namespace pitfold
