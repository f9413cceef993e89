/*
 * Compares two forms of a state and writes the differences as patch operations. DiffState walks
 * the top-level members; DiffProperty sends each differing pair on to DiffObjectChildren or
 * DiffArray, which recurse until a value is replaced whole. The operations must be applied in list
 * order, since an array index in a path counts on the earlier ones having been carried out.
 * Functions returning an optional give nothing when their approach doesn't suit, and the caller
 * falls back to a coarser one.
 */
#include "game/backend/sync/StateDiffGenerator.h"

#include "core/text/Text.h"
#include "game/backend/sync/JsonPointerUtils.h"

namespace pitfold::StateDiffGenerator {
namespace {

using namespace JsonPointerUtils;
using Operations = std::vector<JsonPatchOp>;
using Items = std::vector<Json>;

JsonPatchOp WithValue(const char* op, std::string path, const Json& value) {
    JsonPatchOp operation{.Op = op, .Path = std::move(path)};
    operation.Value.emplace(value);
    return operation;
}

JsonPatchOp Removal(std::string path) {
    return {.Op = "remove", .Path = std::move(path)};
}

void DiffProperty(Operations& ops, const std::string& path, const Json& old, const Json& now, int depth);

void DiffObjectChildren(Operations& ops, const std::string& path, const Json& old, const Json& now, int depth) {
    for (const auto& [name, oldValue] : old.Members()) {
        const Json* value = now.Find(name);
        if (!value)
            ops.push_back(Removal(AppendSegment(path, name)));
        else if (!AreIdentical(oldValue, *value))
            DiffProperty(ops, AppendSegment(path, name), oldValue, *value, depth + 1);
        // Past the limit DiffState discards the patch whatever follows, so the rest needn't be
        // compared. Only the top level stops early.
        if (depth == 0 && ops.size() > MaxOpsPerState) return;
    }
    for (const auto& [name, value] : now.Members())
        if (!old.Contains(name)) ops.push_back(WithValue("add", AppendSegment(path, name), value));
}

const char* DetectKeyField(const Items& old, const Items& now) {
    for (const char* name : KeyFieldNames) {
        const auto hasKey = [&](const Json& item) { return item.Contains(name); };
        // Every element on both sides must have the field; an empty side passes, so [] growing to
        // keyed elements is still diffed by key.
        if (std::ranges::all_of(old, hasKey) && std::ranges::all_of(now, hasKey)) return name;
    }
    return nullptr;
}

/// Nothing if a key occurs twice.
std::optional<std::unordered_map<std::string, size_t>> IndexByKey(const Items& items, const char* key) {
    std::unordered_map<std::string, size_t> positions;
    for (size_t i = 0; i < items.size(); ++i)
        if (!positions.emplace(items[i][key].ToText(), i).second) return std::nullopt;
    return positions;
}

// Gives up on a duplicate key, on survivors in a new order, or on too many operations. It fills
// its own list, so giving up leaves the caller's untouched.
std::optional<Operations> TryKeyedArrayDiff(const std::string& path, const Items& old, const Items& now,
                                            const char* key, int depth) {
    const auto oldPositions = IndexByKey(old, key);
    const auto newPositions = IndexByKey(now, key);
    if (!oldPositions || !newPositions) return std::nullopt;

    // From the end, so that each index still holds when its turn comes.
    Operations ops;
    for (size_t i = old.size(); i-- > 0;)
        if (!newPositions->contains(old[i][key].ToText())) ops.push_back(Removal(AppendIndex(path, i)));

    size_t earliestSurvivor = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        const auto survivor = oldPositions->find(now[i][key].ToText());
        if (survivor == oldPositions->end()) {
            // Everything before i already has its final form at this point of the patch, so i is
            // the right place. Old A, B, C and new A, X, C give: remove 1, add X at 1, then C is
            // compared at 2.
            ops.push_back(WithValue("add", AppendIndex(path, i), now[i]));
            continue;
        }
        // Survivors must keep their old order, as no move is ever made. Old A, B and new B, A: B
        // sets the bound to 2, and A at 0 falls below it.
        if (survivor->second < earliestSurvivor) return std::nullopt;
        earliestSurvivor = survivor->second + 1;
        DiffObjectChildren(ops, AppendIndex(path, i), old[survivor->second], now[i], depth + 1);
    }
    if (ops.size() > MaxOpsPerState) return std::nullopt;
    return ops;
}

bool IsPrefix(const Items& shorter, const Items& longer) {
    return shorter.size() < longer.size() && std::equal(shorter.begin(), shorter.end(), longer.begin(), AreIdentical);
}

void DiffSameLengthArray(Operations& ops, const std::string& path, const Items& old, const Items& now, int depth) {
    for (size_t i = 0; i < now.size(); ++i) {
        if (AreIdentical(old[i], now[i])) continue;
        if (old[i].IsObject() && now[i].IsObject())
            DiffObjectChildren(ops, AppendIndex(path, i), old[i], now[i], depth + 1);
        else
            ops.push_back(WithValue("replace", AppendIndex(path, i), now[i]));
    }
}

void DiffArray(Operations& ops, const std::string& path, const Json& oldArray, const Json& array, int depth) {
    const Items& old = oldArray.Items();
    const Items& now = array.Items();
    const char* key = DetectKeyField(old, now);
    // The cases run from most to least specific. [1, 2] to [1, 2, 3] appends one element, [1, 2,
    // 3] to [1, 2] removes index 2, and [1, 2] to [3, 4, 5] replaces the array.
    if (const std::optional<Operations> keyed = key ? TryKeyedArrayDiff(path, old, now, key, depth) : std::nullopt) {
        ops.insert(ops.end(), keyed->begin(), keyed->end());
    } else if (IsPrefix(old, now)) {
        for (size_t i = old.size(); i < now.size(); ++i)
            ops.push_back(WithValue("add", AppendEnd(path), now[i]));
    } else if (IsPrefix(now, old)) {
        for (size_t i = old.size(); i-- > now.size();)
            ops.push_back(Removal(AppendIndex(path, i)));
    } else if (old.size() == now.size()) {
        DiffSameLengthArray(ops, path, old, now, depth);
    } else {
        ops.push_back(WithValue("replace", path, array));
    }
}

void DiffProperty(Operations& ops, const std::string& path, const Json& old, const Json& now, int depth) {
    if (depth < MaxPathDepth && old.IsObject() && now.IsObject())
        DiffObjectChildren(ops, path, old, now, depth);
    else if (depth < MaxPathDepth && old.IsArray() && now.IsArray())
        DiffArray(ops, path, old, now, depth);
    else
        ops.push_back(WithValue("replace", path, now));
}

// A state of length 1000 is sent whole once its patch takes 950 or more; under 256 the ratio isn't
// looked at.
bool ShouldFallbackToFullUpload(const Operations& ops, const Json& current) {
    const size_t stateSize = Text::Length(current.Dump());
    return stateSize >= MinFullStateSizeForRatioCheck &&
           double(Text::Length(ToJson(ops).Dump())) / double(stateSize) >= FallbackSizeRatio;
}

} // namespace

std::optional<std::vector<JsonPatchOp>> DiffState(const Json& snapshot, const Json& current) {
    Operations ops;
    DiffObjectChildren(ops, "", snapshot, current, 0);
    // No operations means no change and returns an empty list, which differs from nothing, the
    // call for a full upload.
    if (ops.size() > MaxOpsPerState || (!ops.empty() && ShouldFallbackToFullUpload(ops, current))) return std::nullopt;
    return ops;
}

bool AreIdentical(const Json& a, const Json& b) {
    if (a.GetKind() != b.GetKind() || a.Size() != b.Size()) return false;
    if (a.IsArray()) return std::ranges::equal(a.Items(), b.Items(), AreIdentical);
    if (!a.IsObject()) return a == b;
    // Member order is ignored. With the sizes equal, finding every member of one in the other
    // rules out extras.
    return std::ranges::all_of(a.Members(), [&](const JsonMember& member) {
        const Json* other = b.Find(member.Name);
        return other && AreIdentical(member.Value, *other);
    });
}

} // namespace pitfold::StateDiffGenerator
