/*
 * Finds "$extern" placeholders in a document and puts fetched content in their place.
 * `GetExpansions` walks the tree with one shared path and records a copy of it with the sources
 * and settings; `Expand` later follows that path to the holder and replaces it, merges into it, or
 * appends to the array around it. Paths are stored rather than pointers, since edits in between
 * can move the nodes. Apply the expansions of one scan in their order, passing the remaining ones
 * as `later`.
 */
#include "game/config/external/ConfigExpander.h"

#include "core/text/Text.h"

namespace pitfold {
namespace {

using Path = std::vector<Expansion::Step>;

constexpr std::string_view ExternKey = "$extern";

// A plain string is short for one source of the provider "remote" with default settings, so it
// replaces the holder. A value that is neither string nor object yields no expansion.
void ProcessExpansion(const Json& value, const Path& path, std::vector<Expansion>& found) {
    if (!value.IsString() && !value.IsObject()) return;
    Expansion& expansion = found.emplace_back(path);
    if (value.IsString())
        expansion.Sources = {{"remote", value.AsString()}};
    else
        ReadJson(value, expansion);
}

void ProcessObject(const Json& object, Path& path, std::vector<Expansion>& found) {
    for (const auto& [name, value] : object.Members()) {
        // Stops at the placeholder: members after it are not scanned now, and those that survive
        // the expansion are left to the next scan.
        if (name == ExternKey) return ProcessExpansion(value, path, found);
        path.emplace_back(name);
        ProcessObject(value, path, found);
        for (size_t index = 0; index < value.Items().size(); ++index) {
            path.emplace_back(index);
            ProcessObject(value[index], path, found);
            path.pop_back();
        }
        path.pop_back();
    }
}

Json* Resolve(Json& root, std::span<const Expansion::Step> path) {
    Json* place = &root;
    for (const Expansion::Step& step : path) {
        if (const size_t* index = std::get_if<size_t>(&step))
            place = *index < place->Items().size() ? &place->EditItems()[*index] : nullptr;
        else
            place = place->Find(std::get<std::string>(step));
        if (!place) break;
    }
    return place;
}

void ExpandToArray(Json& root, const Path& holder, const Json& replacement, std::span<Expansion> later) {
    const size_t depth = holder.size() - 1;
    const size_t removed = std::get<size_t>(holder.back());
    // `Expand` has already resolved the full path, so the array above the item is known to exist.
    std::vector<Json>& items = Resolve(root, std::span(holder).first(depth))->EditItems();
    items.erase(items.begin() + ptrdiff_t(removed));
    // New items go to the end, not to the place of the removed one, so existing items move down by
    // one at most.
    items.insert(items.end(), replacement.Items().begin(), replacement.Items().end());
    if (!replacement.IsArray()) Log::Info("Unable to merge into array. Provided data is not an array");

    // After the placeholder at packs[1] is taken out, a later path packs[3].levels becomes
    // packs[2].levels, while packs[0] and paths through other arrays stay.
    for (Expansion& other : later) {
        if (other.Path.size() <= depth || !std::equal(holder.begin(), holder.end() - 1, other.Path.begin())) continue;
        size_t* index = std::get_if<size_t>(&other.Path[depth]);
        if (index && *index > removed) --*index;
    }
}

void ExpandToObject(Json& holder, const Json& replacement, MergeConflictStrategy strategy) {
    // The marker has to go first. Under `KeepOriginal` it would otherwise block a "$extern" that
    // the replacement brings along for the next pass.
    holder.Remove(ExternKey);
    if (!replacement.IsObject()) Log::Info("Unable to merge, replacement is not an object");
    // With a = 1 in the holder and a = 2, b = 3 fetched, `KeepOriginal` gives a = 1, b = 3 and
    // `Override` gives a = 2, b = 3.
    for (const auto& [name, value] : replacement.Members())
        if (strategy == MergeConflictStrategy::Override || !holder.Contains(name)) holder.Set(name, value);
}

} // namespace

void ReadValue(Reader& reader, const Json& json, MergeConflictStrategy& value) {
    const std::string text = Text::ToLower(json.ToText());
    // The digits follow the order of the enum: 0 is `KeepOriginal`, 1 is `Override`.
    if (text == "override" || text == "1")
        value = MergeConflictStrategy::Override;
    else if (text == "keep-original" || text == "keeporiginal" || text == "0")
        value = MergeConflictStrategy::KeepOriginal;
    else
        reader.FailKind(json, R"("keep-original" or "override")");
}

Json WriteValue(Writer&, const MergeConflictStrategy& value) {
    return value == MergeConflictStrategy::Override ? "override" : "keep-original";
}

void ExternSource::Describe(Fields& fields) {
    fields("name", Name);
    fields("path", Path);
}

void ExpansionSettings::Describe(Fields& fields) {
    fields("mode", Mode, Mark::ByName);
    fields("merge_conflict", ConflictResolutionStrategy);
}

void Expansion::Describe(Fields& fields) {
    fields("sources", Sources);
    fields("json_expansion", ExpansionSettings);
}

std::string Expansion::JsonPath() const {
    std::string text;
    for (const Step& step : Path) {
        if (const size_t* index = std::get_if<size_t>(&step))
            text += fmt::format("[{}]", *index);
        else
            text += (text.empty() ? "" : ".") + std::get<std::string>(step);
    }
    return text;
}

std::vector<Expansion> ConfigExpander::GetExpansions(const Json& input) {
    std::vector<Expansion> found;
    Path path;
    ProcessObject(input, path, found);
    return found;
}

void ConfigExpander::Expand(Json& input, const Expansion& expansion, Json replacement, std::span<Expansion> later) {
    Json* holder = Resolve(input, expansion.Path);
    if (!holder || !holder->IsObject()) return;

    const bool isRoot = expansion.Path.empty();
    if (expansion.ExpansionSettings.Mode == ExpansionMode::Merge) {
        if (!isRoot && std::holds_alternative<size_t>(expansion.Path.back()))
            ExpandToArray(input, expansion.Path, replacement, later);
        else
            ExpandToObject(*holder, replacement, expansion.ExpansionSettings.ConflictResolutionStrategy);
        return;
    }
    // The root has to stay an object: null or a plain value turns into an empty one, and an array
    // is refused with an exception.
    if (isRoot && replacement.IsArray()) throw JsonError("An array cannot replace the root of a configuration.");
    *holder = isRoot && !replacement.IsObject() ? Json::Object() : std::move(replacement);
}

} // namespace pitfold
