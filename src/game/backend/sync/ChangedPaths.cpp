/*
 * Describes the difference between two JSON states as short text for a log. CollectChangedPaths
 * finds the top-level names that differ and hands each to AppendSubDiffs, which looks one level
 * further: into an object's members, or into an array's elements matched by a key field. Equality
 * is StateDiffGenerator's AreIdentical, so 1 against 1.0 counts as a change. The details of all
 * names share one Lines list, so early names can use up the space of later ones.
 */
#include "game/backend/sync/ChangedPaths.h"

#include "core/text/Text.h"
#include "game/backend/sync/StateDiffGenerator.h"

namespace pitfold {
namespace {

using Lines = ChangedPaths::Lines;
using StateDiffGenerator::AreIdentical;

constexpr size_t MaxArrayItemsToInspect = 500;
constexpr size_t ItemsSampledForKey = 50;
// Applies separately to added, removed and changed elements, so up to 30 keys of one array are
// detailed.
constexpr size_t MaxKeysDetailed = 10;
constexpr size_t MaxPreviewLength = 80;

bool IsContainer(const Json* value) {
    return value && (value->IsObject() || value->IsArray());
}

std::string Preview(const Json* value) {
    if (!value) return "<missing>";
    if (value->IsObject()) return fmt::format("{{...}} props={}", value->Size());
    if (value->IsArray()) return fmt::format("[...] len={}", value->Size());
    const std::string text = value->Dump();
    return Text::Length(text) > MaxPreviewLength ? Text::Truncate(text, MaxPreviewLength) + "..." : text;
}

std::string Change(const Json* old, const Json* now) {
    return ": " + Preview(old) + " -> " + Preview(now);
}

/// In dictionary order.
std::vector<std::string> ChangedNames(const Json& old, const Json& now) {
    std::vector<std::string> names;
    for (const auto& [name, value] : old.Members())
        if (!now.Contains(name) || !AreIdentical(value, now[name])) names.push_back(name);
    for (const auto& [name, value] : now.Members())
        if (!old.Contains(name)) names.push_back(name);
    // The lowercase form decides first and the exact name breaks ties, so "b", "a", "A" come out
    // as A, a, b whatever order the members had.
    std::ranges::sort(names, {}, [](const std::string& name) { return std::pair(Text::ToLower(name), name); });
    return names;
}

void AppendMemberDiffs(Lines& lines, const std::string& root, const Json& old, const Json& now) {
    for (const std::string& name : ChangedNames(old, now)) {
        if (lines.IsFull()) return;
        const Json* before = old.Find(name);
        const Json* after = now.Find(name);
        lines.Add(root + "." + name + (IsContainer(before) && IsContainer(after) ? "" : Change(before, after)));
    }
}

std::vector<const Json*> FirstObjects(const Json& array, size_t count) {
    std::vector<const Json*> objects;
    for (const Json& item : array.Items())
        if (item.IsObject() && objects.size() < count) objects.push_back(&item);
    return objects;
}

// One object with the field on either side is enough. The order of KeyFieldNames outranks the
// arrays, so an Id found only in the new array wins over a Key found in the old.
const char* FindKeyField(const Json& old, const Json& now) {
    for (const char* name : StateDiffGenerator::KeyFieldNames)
        for (const Json* array : {&old, &now})
            for (const Json* item : FirstObjects(*array, ItemsSampledForKey))
                if (item->Contains(name)) return name;
    return nullptr;
}

int FindFirstDifferentIndex(const Json& old, const Json& now) {
    const auto [inOld, inNow] = std::ranges::mismatch(old.Items(), now.Items(), AreIdentical);
    // When one array is the start of the other, the shorter length is the index: [1, 2] against
    // [1, 2, 3] gives 2.
    return inOld == old.Items().end() && inNow == now.Items().end() ? -1 : int(inOld - old.Items().begin());
}

struct KeyedMap {
    // The pointers lead into the array the map was built from, which must outlive it.
    OrderedMap<std::string, const Json*> items;
    bool isCut = false;
};

KeyedMap BuildKeyedMap(const Json& array, const char* keyName) {
    // Asking for one object more than the limit shows whether any were left over: 501 found means
    // a cut, and the extra one is dropped.
    std::vector<const Json*> objects = FirstObjects(array, MaxArrayItemsToInspect + 1);
    KeyedMap map{.isCut = objects.size() > MaxArrayItemsToInspect};
    if (map.isCut) objects.pop_back();
    for (const Json* item : objects) {
        const Json* key = item->Find(keyName);
        // The first element with a key wins and later duplicates are ignored, as are objects
        // without the key.
        if (key && *key != Json("")) map.items.try_emplace(key->IsString() ? key->AsString() : key->Dump(), item);
    }
    return map;
}

std::span<const std::string> Detailed(const std::vector<std::string>& keys) {
    return std::span(keys).first(std::min(keys.size(), MaxKeysDetailed));
}

void AppendArrayDiffs(Lines& lines, const std::string& root, const Json& oldArray, const Json& array) {
    const char* keyName = FindKeyField(oldArray, array);
    if (!keyName)
        return lines.Add(fmt::format("{} (array len {}->{}, firstDiffIndex={})", root, oldArray.Size(), array.Size(),
                                     FindFirstDifferentIndex(oldArray, array)));

    const KeyedMap old = BuildKeyedMap(oldArray, keyName);
    const KeyedMap now = BuildKeyedMap(array, keyName);
    std::vector<std::string> added;
    std::vector<std::string> removed;
    std::vector<std::string> changed;
    for (const auto& [key, item] : now.items)
        if (!old.items.contains(key)) added.push_back(key);
    for (const auto& [key, item] : old.items) {
        if (!now.items.contains(key))
            removed.push_back(key);
        else if (!AreIdentical(*item, *now.items.at(key)))
            changed.push_back(key);
    }

    // The counts cover every key scanned, beyond the ten detailed below; a pure reordering gives
    // +0 -0 ~0.
    lines.Add(fmt::format("{} (array by {}: +{} -{} ~{}){}", root, keyName, added.size(), removed.size(),
                          changed.size(), old.isCut || now.isCut ? " (truncated scan)" : ""));
    const auto element = [&](const std::string& key) { return fmt::format("{}[{}={}]", root, keyName, key); };
    for (const std::string& key : Detailed(added))
        if (!lines.IsFull()) lines.Add(element(key) + " (added)");
    for (const std::string& key : Detailed(removed))
        if (!lines.IsFull()) lines.Add(element(key) + " (removed)");
    for (const std::string& key : Detailed(changed))
        AppendMemberDiffs(lines, element(key), *old.items.at(key), *now.items.at(key));
}

// A null pointer means the member is missing on that side. Two objects or two arrays are opened;
// any other pair is shown as old -> new.
void AppendSubDiffs(Lines& lines, const std::string& root, const Json* old, const Json* now) {
    if (lines.IsFull()) return;
    if (old && now && old->IsObject() && now->IsObject())
        AppendMemberDiffs(lines, root, *old, *now);
    else if (old && now && old->IsArray() && now->IsArray())
        AppendArrayDiffs(lines, root, *old, *now);
    else
        lines.Add(root + Change(old, now));
}

} // namespace

void ChangedPaths::Lines::Add(std::string line) {
    // Counted before the capacity check, so that ToString can tell how many were dropped: 30 root
    // names list 25 and end with "...(+5)".
    ++Total;
    if (!IsFull()) Listed.push_back(std::move(line));
}

std::string ChangedPaths::Lines::ToString() const {
    if (Total == 0) return "<none>";
    return Text::Join(", ", Listed) + (Total > Listed.size() ? fmt::format(", ...(+{})", Total - Listed.size()) : "");
}

ChangedPaths CollectChangedPaths(const Json& snapshot, const Json& current) {
    ChangedPaths changes;
    for (const std::string& name : ChangedNames(snapshot, current)) {
        changes.Roots.Add(name);
        AppendSubDiffs(changes.Details, name, snapshot.Find(name), current.Find(name));
    }
    return changes;
}

} // namespace pitfold
