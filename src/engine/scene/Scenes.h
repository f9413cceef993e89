#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"
#include "engine/scene/Node.h"

namespace pitfold {

enum class SceneMode { Single, Additive };

/// The scene "Game" is the template "scenes/Game"; the children of its root are the scene's top nodes.
/// Loading and unloading take effect at the end of a frame, so a component may ask for its own scene to go.
namespace Scenes {

/// `Single` first unloads every other scene, and makes the new one active. Fails if there is no such scene.
/// The nodes are created and enabled when the task ends; they start in the next frame.
Task<> Load(std::string name, SceneMode mode = SceneMode::Single);
/// Loads at once, beside the others: for the first scene, and for tests.
void LoadNow(const std::string& name);
/// Does nothing if the scene is not loaded.
Task<> Unload(std::string name);
bool IsLoaded(std::string_view name);

/// The scene that nodes without a parent join. When it is unloaded, the oldest remaining scene takes over.
std::string ActiveName();
void SetActive(std::string_view name);
std::string NameOfSceneWith(Ref<Node> node);
/// Moves `node` to the top of that scene.
void MoveTo(Ref<Node> node, std::string_view name);
/// Moves `node` out of its scene, so that it survives every load.
void KeepAcrossLoads(Ref<Node> node);

/// The top nodes of every scene, and those kept across loads.
std::vector<Ref<Node>> TopNodes();
/// The first active node of that name, or at the end of that path.
Ref<Node> FindNode(std::string_view path);

extern Event<std::string> Loaded;
extern Event<std::string> Unloaded;

} // namespace Scenes
} // namespace pitfold
