#include "content/builder/LevelChecks.h"

#include "content/builder/Arranger.h"
#include "engine/assets/Assets.h"
#include "game/progression/LevelData.h"

namespace pitfold {
namespace {

constexpr float HeightTolerance = 0.02f;
/// Nobody should have to hunt down every last crumb in order to grow.
constexpr float XpToSpare = 1.25f;

/// Where the win-streak bag looks for items to land its bonuses on, and how many it may want.
constexpr float BagLeastZ = 4;
constexpr float BagReach = 15;
constexpr int BagLandings = 8;

/// Bombs drop over small items away from the start; the coins and event items then share the hosts that are left.
constexpr int HostMaxLevel = 3;
constexpr float HostLeastDistance = 10;
constexpr int HostsBesideBombs = 30;
/// From the nearest goal item. A grown hole cannot take one that lies right beside a bomb.
constexpr Vec2 FairBombDistance{5, 14};

/// The extra data that sizes a moat, and its bridge's width when the plan gives none, as the template has it.
constexpr std::string_view MoatData = "MoatExtraDataController";
constexpr float TemplateBridgeWidth = 4;

float BridgeWidth(const PlacedItem& item) {
    for (const LevelItemExtraData& extra : item.Extra)
        if (extra.TypeName.ends_with(MoatData)) return extra.Data["BridgeWidth"].FloatOr(TemplateBridgeWidth);
    return TemplateBridgeWidth;
}

/// Depth-first, by name.
const Json* FindNode(const Json& node, std::string_view name) {
    if (node["name"].IsString() && node["name"].AsString() == name) return &node;
    if (node["children"].IsArray())
        for (const Json& child : node["children"].Items())
            if (const Json* found = FindNode(child, name)) return found;
    return nullptr;
}

int HostsNeeded(const PlannedLevel& level) {
    return level.Plan.Bombs.y + HostsBesideBombs;
}

/// Stops counting when there are enough.
int CountHosts(const PlannedLevel& level, Vec2 window) {
    std::vector<Vec3> goalPositions;
    for (const RecipeItem& goal : level.Goals)
        if (goal.Id != BalloonGoalId)
            for (const PlacedItem* item : level.ItemsFor(goal.Id))
                goalPositions.push_back(item->Position());
    int hosts = 0;
    for (const PlacedItem& item : level.Placed.Items()) {
        if (item.Container || item.Kind->Level > HostMaxLevel || glm::length(item.Position()) <= HostLeastDistance)
            continue;
        float toGoal = INFINITY;
        for (Vec3 position : goalPositions)
            toGoal = std::min(toGoal, glm::distance(position, item.Position()));
        if (toGoal >= window.x && toGoal <= window.y && ++hosts == HostsNeeded(level)) break;
    }
    return hosts;
}

class Checker {
public:
    Checker(const PlannedLevel& level, const LevelRules& rules)
        : _level(level), _items(level.Placed.Items()), _rules(rules) {}

    std::vector<std::string> Run(int levelNumber) {
        if (std::ranges::count(LevelDifficultyType::AllDifficultyTypes, _level.Plan.Type) == 0)
            _problems.push_back(fmt::format("\"{}\" is not a type of level", _level.Plan.Type));
        if (_level.Plan.Time <= 0) _problems.emplace_back("it has no time");
        for (size_t i = 0; i < _items.size(); ++i)
            if (!_items[i].IsTrack) CheckPlace(i);
        if (_level.IsBreakTime()) return _problems;
        CheckGoals();
        CheckBridges();
        CheckBag();
        if (levelNumber >= _rules.FirstLevelWithBombs) CheckHosts();
        return _problems;
    }

private:
    /// One misplaced motif would otherwise be reported for each of its items.
    void ReportOnce(const std::string& cause, std::string problem) {
        if (_causes.insert(cause).second) _problems.push_back(std::move(problem));
    }

    void CheckPlace(size_t index) {
        const PlacedItem& item = _items[index];
        bool isSupported = std::abs(item.Height) < HeightTolerance;
        for (size_t otherIndex : _level.Placed.Near(item.Base)) {
            if (otherIndex == index) continue;
            const PlacedItem& other = _items[otherIndex];
            const float clearance = item.Height - other.RestingHeightOf(item);
            isSupported |= std::abs(clearance) < HeightTolerance;
            const bool isBelow = other.Height > item.RestingHeightOf(other) - HeightTolerance;
            if (otherIndex < index && clearance < -HeightTolerance && !isBelow)
                ReportOnce(item.Motif + "/" + other.Motif, item.Describe() + " overlaps " + other.Describe());
        }
        if (!isSupported) ReportOnce("floats " + item.Motif, item.Describe() + " floats");
        if (item.Base.DistanceTo({}) < ClearRadius)
            ReportOnce("start " + item.Motif, item.Describe() + " is too near the start");
        if (!_level.Ground.Contains(item.Base.Center - item.Base.Reach()) ||
            !_level.Ground.Contains(item.Base.Center + item.Base.Reach()))
            ReportOnce("ground " + item.Motif, item.Describe() + " is off the ground");
    }

    int XpUpTo(int itemLevel) const {
        int xp = 0;
        for (const PlacedItem& item : _items)
            if (item.LevelNeeded <= itemLevel) xp += item.Kind->Xp;
        return xp;
    }

    int WantedXpAbove(int itemLevel) const {
        return Math::CeilToInt(float(_rules.XpForItemLevel[itemLevel]) * XpToSpare);
    }

    void CheckGoals() {
        const int largest = int(_rules.XpForItemLevel.size());
        int reached = 1;
        while (reached < largest && XpUpTo(reached) >= WantedXpAbove(reached))
            ++reached;

        const std::vector<RecipeItem>& goals = _level.Goals;
        if (goals.empty()) _problems.emplace_back("it has no goal");
        if (int(goals.size()) > _rules.GoalCards)
            _problems.push_back(fmt::format("it has more than {} goals", _rules.GoalCards));
        for (const RecipeItem& goal : goals) {
            const std::vector<const PlacedItem*> items = _level.ItemsFor(goal.Id);
            const auto inReach = std::ranges::count_if(items, [&](auto item) { return item->LevelNeeded <= reached; });
            if (std::ranges::count(goals, goal.Id, &RecipeItem::Id) > 1)
                ReportOnce("twice " + goal.Id, fmt::format("{} is a goal twice", goal.Id));
            if (goal.Count < 1 || goal.Count > int(items.size()))
                _problems.push_back(
                    fmt::format("the goal is {} {}, and there are {}", goal.Count, goal.Id, items.size()));
            else if (inReach < goal.Count)
                _problems.push_back(
                    fmt::format("the hole cannot grow enough for {}: items up to level {} give {} xp of {}", goal.Id,
                                reached, XpUpTo(reached), WantedXpAbove(std::min(reached, largest - 1))));
        }
    }

    /// A moat can be crossed only by its bridge. Pieces of events, bonuses and the easing after a loss all make the
    /// hole grow further than the level's own items would, so a bridge that leads to a goal takes the largest hole
    /// there is: a player who has grown too wide must never be shut out of the win.
    void CheckBridges() {
        for (const PlacedItem& moat : _items) {
            if (moat.Kind->Id != "Moat") continue;
            const float bridge = BridgeWidth(moat);
            if (bridge > _rules.WidestHole) continue;
            // Across the moat is the side away from the start.
            const Vec2 across = Turned({0, 1}, moat.Base.Yaw);
            const float start = glm::dot(-moat.Base.Center, across);
            const auto beyond = [&](const PlacedItem* item) {
                return glm::dot(item->Base.Center - moat.Base.Center, across) * start < 0;
            };
            for (const RecipeItem& goal : _level.Goals)
                if (std::ranges::any_of(_level.ItemsFor(goal.Id), beyond))
                    ReportOnce("bridge " + moat.Motif,
                               fmt::format("{} leads to {} by a bridge {} wide, and a grown hole is {:.2f} wide",
                                           moat.Describe(), goal.Id, bridge, _rules.WidestHole));
        }
    }

    void CheckBag() {
        const auto landings = std::ranges::count_if(_items, [](const PlacedItem& item) {
            return item.Base.Center.y >= BagLeastZ && glm::length(item.Position()) <= BagReach;
        });
        if (landings < BagLandings)
            _problems.push_back(fmt::format("the bag has {} items to land on, and needs {}", landings, BagLandings));
    }

    void CheckHosts() {
        const int hosts = CountHosts(_level, BombDistance(_level));
        if (const int needed = HostsNeeded(_level); hosts < needed)
            _problems.push_back(fmt::format("bombs, coins and event items have {} hosts, and need {}", hosts, needed));
    }

    const PlannedLevel& _level;
    const std::vector<PlacedItem>& _items;
    const LevelRules& _rules;
    std::vector<std::string> _problems;
    std::set<std::string> _causes;
};

} // namespace

Vec2 BombDistance(const PlannedLevel& level) {
    if (level.Plan.BombDistance) return *level.Plan.BombDistance;
    Vec2 window = FairBombDistance;
    while (window.x > 0 && CountHosts(level, window) < HostsNeeded(level))
        --window.x;
    return window;
}

LevelRules LevelRules::Read() {
    const Json config = Assets::ReadJson("hole/HoleConfig");
    const auto steps = FromJson<std::vector<int>>(config["RequiredXpPerLevel"]);
    LevelRules rules{.XpForItemLevel = {0}};
    // A new level of items opens at every odd level of the hole.
    for (size_t holeLevel = 1; holeLevel < steps.size(); holeLevel += 2)
        rules.XpForItemLevel.push_back(std::accumulate(steps.begin(), steps.begin() + ptrdiff_t(holeLevel), 0));

    // The body is authored for a hole of size 1 and scaled by twice the size along its tallest axis, which a sphere
    // follows; the size grows by half a step at each level of the hole.
    const float largest = config["BaseSize"].AsFloat() + config["SizeIncreasePerLevel"].AsFloat() * 0.5f *
                                                             float(std::max<ptrdiff_t>(std::ssize(steps) - 1, 0));
    const Json hole = Assets::ReadJson("hole/Hole");
    const Json* body = FindNode(hole, "proxyRigidbody");
    if (!body) throw PlanError("the hole has no body");
    rules.WidestHole = 2 * (*body)["SphereCollider"]["radius"].AsFloat() * 2 * largest;
    return rules;
}

std::vector<std::string> CheckLevel(const PlannedLevel& level, int levelNumber, const LevelRules& rules) {
    return Checker(level, rules).Run(levelNumber);
}

} // namespace pitfold
