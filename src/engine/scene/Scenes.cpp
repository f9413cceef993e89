/*
 * Turns scene templates into live node trees and takes them down again. A load copies the template
 * under a new hidden root, lifts the copy's children to the top and only then activates the root.
 * The tasks first wait for the end of the frame, while `LoadNow` acts at once. The lookups keep
 * nothing here and ask `SceneGraph` on each call.
 */
#include "engine/scene/Scenes.h"

#include "engine/scene/SceneGraph.h"
#include "engine/scene/Template.h"

namespace pitfold::Scenes {
namespace {

std::shared_ptr<Template> TemplateOf(const std::string& name) {
    return Assets::Load<Template>("scenes/" + name);
}

void Remove(Node& root) {
    // Copied out first, because the root must not be read after `RemoveScene`.
    const std::string name = root.Name();
    SceneGraph::Get().RemoveScene(root);
    Unloaded.Raise(name);
}

void Add(const std::string& name, const Template& source) {
    SceneGraph& graph = SceneGraph::Get();
    // Inactive, so that components are created and enabled only by `SetActive` below, with the
    // nodes already in place.
    Node& root = graph.AddScene(name, false);
    // Copied as one piece, so that the top nodes can refer to each other.
    const Ref<Node> copy = Instantiate(source.Root(), {&root});
    for (Ref<Node> top : copy->Children())
        top->SetParent(&root, Keep::LocalPose);
    // Only the wrapper is left, so components on the template's root go with it and never run.
    copy->DestroyNow();
    root.SetActive(true);
    Loaded.Raise(name);
}

Node& SceneNamed(std::string_view name) {
    Node* root = SceneGraph::Get().FindScene(name);
    if (!root) throw std::invalid_argument(fmt::format("The scene \"{}\" is not loaded.", name));
    return *root;
}

} // namespace

Event<std::string> Loaded;
Event<std::string> Unloaded;

Task<> Load(std::string name, SceneMode mode) {
    co_await EndOfFrame();
    // Fetched before the old scenes go, so that a load which throws here leaves them standing.
    const std::shared_ptr<Template> source = TemplateOf(name);
    if (mode == SceneMode::Single)
        for (Node* root : SceneGraph::Get().SceneRoots())
            Remove(*root);
    Add(name, *source);
}

void LoadNow(const std::string& name) {
    Add(name, *TemplateOf(name));
}

Task<> Unload(std::string name) {
    if (!IsLoaded(name)) co_return;
    co_await EndOfFrame();
    // Looked up again, since the scene may have gone during the wait.
    if (Node* root = SceneGraph::Get().FindScene(name)) Remove(*root);
}

bool IsLoaded(std::string_view name) {
    return SceneGraph::Get().FindScene(name) != nullptr;
}

std::string ActiveName() {
    return SceneGraph::Get().ActiveRoot().Name();
}

void SetActive(std::string_view name) {
    SceneGraph::Get().SetActiveScene(SceneNamed(name));
}

std::string NameOfSceneWith(Ref<Node> node) {
    return SceneGraph::RootOf(*node).Name();
}

void MoveTo(Ref<Node> node, std::string_view name) {
    node->SetParent(&SceneNamed(name));
}

void KeepAcrossLoads(Ref<Node> node) {
    node->SetParent(&SceneGraph::Get().PersistentRoot());
}

std::vector<Ref<Node>> TopNodes() {
    std::vector<Ref<Node>> nodes = SceneGraph::Get().PersistentRoot().Children();
    for (const Node* root : SceneGraph::Get().SceneRoots())
        std::ranges::copy(root->Children(), std::back_inserter(nodes));
    return nodes;
}

Ref<Node> FindNode(std::string_view path) {
    // Scenes are searched before the nodes kept across loads, the reverse of the order in
    // `TopNodes`.
    std::vector<Node*> roots = SceneGraph::Get().SceneRoots();
    roots.push_back(&SceneGraph::Get().PersistentRoot());
    for (const Node* root : roots)
        if (Ref<Node> found = root->Find(path); found && found->IsActive()) return found;
    return {};
}

} // namespace pitfold::Scenes
