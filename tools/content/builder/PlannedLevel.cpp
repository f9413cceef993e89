/*
 * Works a plan out into items, ground and goals, and turns the result into the level's layout. The
 * constructor arranges the items first, because a fitted ground and the usual goals are measured
 * from them. In the layout, items are grouped by id, and joints, rides and balloons refer to an
 * item by its index within its group, so the placements are made before the links.
 */
#include "content/builder/PlannedLevel.h"

#include "content/builder/Arranger.h"
#include "game/levelcontent/ground/GroundData.h"
#include "game/progression/LevelData.h"
#include "game/progression/layout/Level.h"

namespace pitfold {
namespace {

/// Between the items and the edge of a fitted ground, so that a large hole still gets under those in a corner.
constexpr float GroundMargin = 3;
// The ground reaches at least this far from the origin on each side, even under a few items.
constexpr float LeastGroundReach = 8;
constexpr float GroundGrid = 2;

Rect FittedGround(const Rect& extent) {
    const Vec2 min = glm::min(extent.Min() - GroundMargin, -LeastGroundReach);
    const Vec2 max = glm::max(extent.Max() + GroundMargin, LeastGroundReach);
    // Rounds outwards, so the margin is never cut: items from -9.5 to 4 ask for -12.5 to 8 and get
    // -14 to 8.
    return Rect::FromMinMax(glm::floor(min / GroundGrid) * GroundGrid, glm::ceil(max / GroundGrid) * GroundGrid);
}

/// All of a few, but only most of many: hunting for the last crumb is no fun, and a bomb may land on it.
int UsualGoal(int available, bool hasBombs) {
    const int few = hasBombs ? 5 : 20;
    const int step = available > 100 ? 10 : available > 20 ? 5 : 1;
    // The division by 100 comes before the rounding to steps. Without bombs, 47 items give 39 and
    // then 35; 21 give 17, then 15, and are raised to 20. The result does not exceed what is
    // available.
    return available <= few ? available : std::max(few, available * 85 / 100 / step * step);
}

/// Keeps layouts short, and the same on every machine.
Vec3 Rounded(Vec3 value, float steps) {
    // Adding zero turns -0 into 0.
    return glm::round(value * steps) / steps + 0.0f;
}

// The reference holds only until the next record is added, which may move the list. New records go
// last, so groups keep the order in which their kinds first appear.
template <class Record, class Matches>
Record& FindOrAdd(std::vector<Record>& records, Matches matches, Record fresh) {
    const auto found = std::ranges::find_if(records, matches);
    return found != records.end() ? *found : records.emplace_back(std::move(fresh));
}

/// Gives the index of each item among those of its kind.
std::vector<int> AddPlacements(Level& level, const Arrangement& placed) {
    std::vector<int> spawnIndexes;
    for (const PlacedItem& item : placed.Items()) {
        const std::string& id = item.Kind->Id;
        auto& placements =
            FindOrAdd(level.InstantiateData, [&](const auto& group) { return group.itemId == id; }, {id}).itemData;
        // The size before adding is the index that the item is about to get. The list runs
        // parallel to the placed items.
        spawnIndexes.push_back(int(placements.size()));
        // An index past the last block attaches the item to none.
        placements.push_back({.pos = Rounded(item.Position(), 1000),
                              .rot = Rounded({0, Math::Repeat(item.Base.Yaw, 360), 0}, 10),
                              .bId = int(item.Block.value_or(placed.Blocks.size())),
                              .sk = true,
                              .cont = item.Container ? item.Container->Id : "",
                              .extraData = item.Extra});
    }
    // Must keep the order of Blocks, because bId is an index into it.
    for (Vec2 anchor : placed.Blocks)
        level.BlockData.push_back({.Pos = Rounded({anchor.x, 0, anchor.y}, 1000)});
    return spawnIndexes;
}

// JointedTo and RidesOn are indexes among all items, and spawnIndexes translates them. For cup,
// plate, cup the indexes are 0, 0, 1, so the last cup jointed to the plate is stored as 1 and 0
// under cup and plate.
void AddLinks(Level& level, const std::vector<PlacedItem>& items, const std::vector<int>& spawnIndexes) {
    for (size_t i = 0; i < items.size(); ++i) {
        const PlacedItem& item = items[i];
        const std::string& id = item.Kind->Id;
        if (item.JointedTo) {
            const std::string& to = items[*item.JointedTo].Kind->Id;
            FindOrAdd(level.JointData, [&](const auto& data) { return data.Id_Src == id && data.Id_To == to; },
                      {id, to})
                .JointList.push_back({spawnIndexes[i], spawnIndexes[*item.JointedTo]});
        }
        if (item.RidesOn) {
            const std::string& on = items[*item.RidesOn].Kind->Id;
            FindOrAdd(level.MovingData,
                      [&](const auto& data) { return data.Id_Follower == id && data.Id_Connected_To == on; }, {id, on})
                .MovingList.push_back({spawnIndexes[i], spawnIndexes[*item.RidesOn], item.RidePercent});
        }
        if (item.Balloon) {
            const int tall = *item.Balloon;
            FindOrAdd(level.BalloonData, [&](const auto& data) { return data.ItemId == id && data.IsTall == tall; },
                      {id, tall})
                .Indexes.push_back(spawnIndexes[i]);
        }
    }
}

} // namespace

// Placed is built from the member Plan, as the parameter has been moved from. This relies on Plan
// being declared before Placed.
PlannedLevel::PlannedLevel(LevelPlan plan, ItemCatalog& catalog)
    : Plan(std::move(plan)), Placed(Arrange(Plan, catalog)) {
    const std::optional<Vec4>& given = Plan.Ground;
    Ground = given ? Rect::FromMinMax({given->x, given->y}, {given->z, given->w}) : FittedGround(Placed.Extent());
    // A bare id asks for the usual share of what was placed; a pair takes its count as written.
    for (const Json& goal : Plan.Goals) {
        if (goal.IsString())
            Goals.push_back({goal.AsString(), UsualGoal(int(ItemsFor(goal.AsString()).size()), Plan.Bombs.y > 0)});
        else
            Goals.push_back({goal[0].AsString(), goal[1].AsInt()});
    }
}

bool PlannedLevel::IsBreakTime() const {
    return Plan.Type == LevelDifficultyType::Breaktime;
}

std::vector<const PlacedItem*> PlannedLevel::ItemsFor(const std::string& goalId) const {
    std::vector<const PlacedItem*> found;
    for (const PlacedItem& item : Placed.Items()) {
        // Both tests apply to an item: one that counts itself and also releases two of the goal is
        // listed three times. The pointers lead into Placed and last no longer than it.
        if (goalId == BalloonGoalId ? item.Balloon.has_value() : item.Kind->Id == goalId) found.push_back(&item);
        if (const auto held = item.Kind->Releases.find(goalId); held != item.Kind->Releases.end())
            found.insert(found.end(), size_t(held->second), &item);
    }
    return found;
}

std::set<std::string> PlannedLevel::Bundles() const {
    std::set<std::string> bundles;
    for (const PlacedItem& item : Placed.Items())
        if (!item.Kind->Bundle.empty()) bundles.insert(item.Kind->Bundle);
    return bundles;
}

Level PlannedLevel::ToLayout() const {
    Level level;
    // The placements are an argument, so they are complete before any link is added.
    AddLinks(level, Placed.Items(), AddPlacements(level, Placed));
    level.GroundConfig = {.GroundJson = GroundData::Island(Ground).Serialize(), .GroundSkin = Plan.Skin};
    level.RecipeList = Goals;
    return level;
}

} // namespace pitfold
