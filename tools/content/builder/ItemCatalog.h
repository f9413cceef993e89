#pragma once

#include "core/data/Fields.h"

namespace pitfold {

enum class ItemOutline { Ball, Cylinder, Box };

/// What planning a level needs to know of an item.
struct ItemKind {
    std::string Id;
    /// The bundle that holds it; empty if it ships with the game.
    std::string Bundle;
    ItemOutline Outline = ItemOutline::Cylinder;
    /// Round outlines are as deep as they are wide.
    Vec3 Size{1};
    int Level = 1;
    int Xp = 1;
    bool IsContainer = false;
    /// How many of other items its mechanic gives.
    std::map<std::string, int> Releases;
};

/// The items of the mounted content, measured when they are first asked for.
class ItemCatalog {
public:
    /// `bundleOfKey` names the bundle of each asset that does not ship with the game.
    explicit ItemCatalog(std::map<std::string, std::string> bundleOfKey = {});

    /// Throws for an unknown id.
    const ItemKind& Get(const std::string& id);

private:
    ItemKind Measure(const std::string& id, const std::string& key) const;

    std::map<std::string, std::string> _bundleOfKey;
    std::map<std::string, std::string> _keyOfId;
    std::map<std::string, ItemKind> _kinds;
    /// Levels are planned side by side, and the catalogue of assets is for one thread at a time.
    std::mutex _mutex;
};

} // namespace pitfold
