/*
 * Looks items up by the last part of their asset key and measures each one once. The constructor
 * only lists keys, so the content has to be mounted by then; `Get` calls `Measure` at the first
 * request and keeps the result. `Measure` lays an item over the chain of bases it uses, then takes
 * outline, size and game values from the merged data.
 */
#include "content/builder/ItemCatalog.h"

#include "content/builder/LevelPlan.h"
#include "engine/assets/Assets.h"
#include "engine/render/model/Model.h"

namespace pitfold {
namespace {

// Ends a chain of bases that leads back to itself.
constexpr int MaxUses = 8;
constexpr std::array UsualXp{1, 4, 10, 15, 25, 30};
/// A ball that is flatter than this rests, and carries others, as a cylinder does.
constexpr float FlattestBall = 0.85f;

} // namespace

ItemCatalog::ItemCatalog(std::map<std::string, std::string> bundleOfKey) : _bundleOfKey(std::move(bundleOfKey)) {
    for (const std::string& key : Assets::KeysUnder("items/")) {
        const auto [entry, isNew] = _keyOfId.emplace(key.substr(key.rfind('/') + 1), key);
        if (!isNew) throw PlanError(fmt::format("{} and {} have the same id", entry->second, key));
    }
}

const ItemKind& ItemCatalog::Get(const std::string& id) {
    const std::lock_guard lock(_mutex);
    if (const auto known = _kinds.find(id); known != _kinds.end()) return known->second;
    const auto key = _keyOfId.find(id);
    if (key == _keyOfId.end()) throw PlanError(fmt::format("there is no item \"{}\"", id));
    // The reference outlives the lock, because a map does not move its entries and none is
    // removed.
    return _kinds.emplace(id, Measure(id, key->second)).first->second;
}

ItemKind ItemCatalog::Measure(const std::string& id, const std::string& key) const {
    ItemKind kind{.Id = id, .Bundle = _bundleOfKey.contains(key) ? _bundleOfKey.at(key) : ""};
    Json item = Assets::ReadJson(key);
    for (int depth = 0; depth < MaxUses && item["use"].IsString(); ++depth) {
        const std::string baseKey = item["use"].AsString();
        if (baseKey == "level/items/ball") kind.Outline = ItemOutline::Ball;
        if (baseKey == "level/items/box") kind.Outline = ItemOutline::Box;
        if (!Assets::Exists(baseKey)) break;
        Json base = Assets::ReadJson(baseKey);
        // With its own `use` gone, the item takes over the base's, and the loop goes on from
        // there.
        item.Remove("use");
        // An item's own model replaces the base's as a whole, instead of being merged with it.
        if (item.Contains("model")) base.Remove("model");
        base.Merge(item);
        item = std::move(base);
    }

    const Json model = item["model"].IsString() ? ReadModel(item["model"].AsString()) : item["model"];
    // An item that is put together from several nodes has only its size to go by.
    const Vec3 size = model.IsNull() ? Vec3(item["size"].FloatOr(0))
                                     : BuildModel(model, MeshDetail::Normal, key).ComputeBounds().Size();
    const float width = std::max(size.x, size.z);
    if (width <= 0) throw PlanError(key + " has no model or size to measure");
    kind.Size = kind.Outline == ItemOutline::Box ? size : Vec3(width, size.y, width);
    // `size` is the wanted width, and the height follows: a model 2 wide and 1 high with size 3
    // becomes 3 wide and 1.5 high.
    kind.Size *= item["size"].FloatOr(width) / width;
    if (kind.Outline == ItemOutline::Ball && kind.Size.y < FlattestBall * kind.Size.x)
        kind.Outline = ItemOutline::Cylinder;
    if (kind.Outline == ItemOutline::Ball) kind.Size.y = kind.Size.x;

    const Json& definition = item["definition"];
    kind.Level = definition["Level"].IntOr(1);
    // Without an `Xp` of its own, level 2 gives 4, and levels above 6 give 30.
    kind.Xp = definition["Xp"].IntOr(UsualXp[Math::Clamp(kind.Level - 1, 0, int(UsualXp.size()) - 1)]);
    kind.IsContainer = definition["IsContainer"].BoolOr(false);
    if (definition.Contains("SpawnData"))
        for (const Json& held : definition["SpawnData"].Items())
            kind.Releases[held["Item"].AsString()] += held["Amount"].AsInt();
    return kind;
}

} // namespace pitfold
