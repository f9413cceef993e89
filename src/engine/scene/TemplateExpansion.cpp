/*
 * Flattens template JSON: a node's "use" is replaced by the expanded tree of the file it names,
 * and the node's own keys, parameters and overrides are applied on top. `Expander` does this for
 * one text. A "use" goes through `ExpandTemplateFile` to the asset cache, whose loader runs
 * another `Expander`, so nested files expand depth first, and each is copied before it is patched.
 * `held` tracks the cached trees' memory from load to destruction.
 */
#include "engine/scene/TemplateExpansion.h"

#include "core/text/Text.h"
#include "engine/assets/Assets.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold {
namespace {

/// What the expanded files now cached take, and the most that they took at once.
ExpandedTemplateBytes held;

/// Cached by the catalogue, since the widget kit's files are used hundreds of times while a scene is built; the
/// templates made of them keep nodes of their own, so the trees go at the end of the frame (`ReleaseExpanded`).
struct ExpandedFile : Asset {
    static std::shared_ptr<ExpandedFile> Load(const std::string& key) {
        Json json = Assets::ReadJson(key);
        // The key "ui/Button" names its root "Button". Without a slash `rfind` gives `npos`, which
        // plus one is 0, so the whole key is used.
        if (json.IsObject() && !json.Contains("name")) json.Set("name", key.substr(key.rfind('/') + 1));
        auto file = std::make_shared<ExpandedFile>();
        file->Root = ExpandTemplate(json, key);
        file->Bytes = JsonHeldBytes(file->Root);
        held.Now += file->Bytes;
        held.Most = std::max(held.Most, held.Now);
        return file;
    }
    // `Bytes` is still 0 if expansion threw in `Load`, so a failed file takes nothing off.
    ~ExpandedFile() override { held.Now -= Bytes; }

    Json Root;
    size_t Bytes = 0;
};

/// Before the frame is drawn, so that what the drawing packs and uploads can take the trees' memory.
const FrameHook releaseHook(FramePhase::Audio, ReleaseExpandedTemplates, 100);

bool IsProperty(std::string_view key) {
    static constexpr std::string_view Properties[] = {"name",     "active",   "tag",  "layer",
                                                      "position", "rotation", "scale"};
    return std::ranges::find(Properties, key) != std::end(Properties);
}

/// As `Json::Merge`, except that naming a type starts the value afresh.
void MergeFields(Json& target, const Json& patch) {
    // Only objects merge; arrays and plain values are replaced whole. {"size": 2, "ink": {"r": 1}}
    // patched with {"ink": {"g": 3}} becomes {"size": 2, "ink": {"r": 1, "g": 3}}.
    if (!target.IsObject() || !patch.IsObject() || patch.Contains("$type")) {
        target = patch;
        return;
    }
    for (const JsonMember& member : patch.Members())
        MergeFields(target.Edit(member.Name), member.Value);
}

/// A node of the expanded tree, with its parent so that it can be removed.
struct Place {
    Json* node = nullptr;
    Json* parent = nullptr;
};

/// The same search as `Node::Find`.
Place FindBelow(Json& root, std::string_view path) {
    // Breadth first, so the nearest match wins; the root itself is not tested. "A/B" wants a "B"
    // at any depth below an "A", and an "A" without one does not end the search.
    const size_t slash = path.find('/');
    std::vector<Json*> queue{&root};
    for (size_t i = 0; i < queue.size(); ++i) {
        Json* children = queue[i]->Find("children");
        if (!children) continue;
        for (Json& child : children->EditItems()) {
            queue.push_back(&child);
            if (child["name"].StringOr() != path.substr(0, slash)) continue;
            if (slash == path.npos) return {&child, queue[i]};
            if (const Place found = FindBelow(child, path.substr(slash + 1)); found.node) return found;
        }
    }
    return {};
}

class Expander {
public:
    explicit Expander(std::string source) : _source(std::move(source)) {}

    Json Expand(const Json& json) {
        Json node = Json::Object();
        if (const Json* use = json.Find("use")) node = Use(*use);
        Apply(node, json);
        return node;
    }

private:
    [[noreturn]] void Fail(std::string_view problem) const {
        throw JsonError(fmt::format("{}: {}: {}", _source, Text::Join("/", _path), problem));
    }

    Json Use(const Json& key) const {
        // Returned by value, so patches change a copy and not the cached tree. The catch adds the
        // place of use, so an error deep in nested files names the files on the way to it.
        try {
            return ExpandTemplateFile(key.AsString());
        } catch (const std::runtime_error& error) {
            Fail(error.what());
        }
    }

    void Apply(Json& node, const Json& patch) {
        _path.push_back(patch["name"].StringOr(node["name"].StringOr("?")));
        if (!patch.IsObject()) Fail(fmt::format("expected a node, found {}", patch.KindName()));
        // With "params": {"x": ".x"}, setting x applies {"x": ...} to the same node, which sets x
        // again; `_path` grows by one each time until this stops it.
        if (_path.size() > Json::MaxDepth) Fail("nested too deeply, or a parameter leads to itself");

        // Held back until the loop ends, since a parameter may lead to a child or a "params" entry
        // that comes later in the same patch.
        std::vector<const JsonMember*> arguments;
        for (const JsonMember& member : patch.Members()) {
            const auto& [key, value] = member;
            if (IsProperty(key))
                node.Set(key, value);
            else if (IsComponentKey(key) && value.IsNull())
                node.Remove(key);
            else if (IsComponentKey(key) || key == "params")
                MergeFields(node.Edit(key), value);
            else if (key == "children")
                AddChildren(node, value);
            else if (key != "use" && key != "override")
                arguments.push_back(&member);
        }
        for (const JsonMember* argument : arguments)
            SetParameter(node, *argument);
        // Last, so that an override wins over a parameter; each one sees the tree as the one
        // before left it.
        for (const JsonMember& change : patch["override"].Members())
            Override(node, change);
        _path.pop_back();
    }

    void AddChildren(Json& node, const Json& children) {
        // Children are added to those that came from "use"; changing one of those takes an
        // override.
        if (children.IsObject()) return node.Edit("children").Add(Expand(children));
        if (!children.IsArray()) Fail("\"children\" must be a list of nodes");
        for (const Json& child : children.Items())
            node.Edit("children").Add(Expand(child));
    }

    Place Locate(Json& node, std::string_view path) const {
        const Place place = FindBelow(node, path);
        if (!place.node) Fail(fmt::format("there is no node \"{}\" below", path));
        return place;
    }

    void Override(Json& node, const JsonMember& change) {
        const Place place = Locate(node, change.Name);
        if (change.Value.IsNull()) {
            std::vector<Json>& siblings = place.parent->Edit("children").EditItems();
            // Siblings lie side by side in the vector, so the pointer difference is the index.
            siblings.erase(siblings.begin() + (place.node - siblings.data()));
        } else if (change.Value.Contains("use")) {
            Json replacement = change.Value;
            // Keeping the old name lets later paths still lead to the replacement.
            if (!replacement.Contains("name")) replacement.Set("name", (*place.node)["name"]);
            *place.node = Expand(replacement);
        } else {
            Apply(*place.node, change.Value);
        }
    }

    void SetParameter(Json& node, const JsonMember& argument) {
        // A copy, since applying a patch may change the node's "params".
        const Json targets = node["params"][argument.Name];
        if (targets.IsNull()) Fail(fmt::format("unknown property or parameter \"{}\"", argument.Name));
        for (const Json& target : targets.IsArray() ? targets.Items() : std::vector{targets}) {
            const std::vector<std::string> steps = Text::Split(target.StringOr(), '.');
            if (steps.size() < 2) Fail(fmt::format("the parameter \"{}\" must lead to node.property", argument.Name));
            Json patch = argument.Value;
            // Wraps from the inside out: "Label.Text.size" with the value 12 becomes {"size": 12},
            // then {"Text": {"size": 12}}, which is applied to the node "Label". As it goes
            // through `Apply`, the second step may also be a parameter of that node.
            for (size_t i = steps.size() - 1; i > 0; --i)
                patch = Json::Object({{steps[i], patch}});
            Apply(steps[0].empty() ? node : *Locate(node, steps[0]).node, patch);
        }
    }

    std::string _source;
    std::vector<std::string> _path;
};

} // namespace

size_t JsonHeldBytes(const Json& json) {
    // Counts what the value holds beyond its own `Json`. Vectors count by capacity: an array with
    // room for four that holds three numbers takes 4 * sizeof(Json), and the numbers add nothing.
    size_t bytes = 0;
    const auto text = [](const std::string& string) {
        // What fits within the string itself takes nothing more.
        return string.capacity() > std::string().capacity() ? string.capacity() + 1 : 0;
    };
    switch (json.GetKind()) {
    case Json::Kind::String: bytes += text(json.AsString()); break;
    case Json::Kind::Array:
        bytes += json.Items().capacity() * sizeof(Json);
        for (const Json& item : json.Items())
            bytes += JsonHeldBytes(item);
        break;
    case Json::Kind::Object:
        bytes += json.Members().capacity() * sizeof(JsonMember);
        for (const JsonMember& member : json.Members())
            bytes += text(member.Name) + JsonHeldBytes(member.Value);
        break;
    default: break;
    }
    return bytes;
}

ExpandedTemplateBytes HeldExpandedTemplates() {
    return held;
}

void ReleaseExpandedTemplates() {
    Assets::ReleaseUnusedOf(typeid(ExpandedFile));
}

Json ExpandTemplate(const Json& json, const std::string& source) {
    return Expander(source).Expand(json);
}

const Json& ExpandTemplateFile(const std::string& key) {
    const std::shared_ptr<ExpandedFile> file = Assets::Load<ExpandedFile>(key);
    // Null is taken to mean that the key is still being loaded, as when A uses B and B uses A.
    if (!file) throw AssetError(fmt::format("\"{}\" uses itself.", key));
    // The cache owns this tree and `ReleaseExpandedTemplates` may free it, so callers copy it at
    // once.
    return file->Root;
}

} // namespace pitfold
