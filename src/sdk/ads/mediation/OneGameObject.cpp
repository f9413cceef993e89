/*
 * Words the error for a refused singleton, and counts the singletons from a node up to its root.
 */
#include "sdk/ads/mediation/OneGameObject.h"

#include "engine/scene/Scenes.h"

namespace pitfold {
namespace {

/// The scene's name, then each node from the top down: "Game/Broadcaster".
std::string ScenePathOf(const Component& component) {
    return Scenes::NameOfSceneWith(component.GetNode()) + "/" + component.GetNode()->Path();
}

} // namespace

SingletonAlreadyExistsException::SingletonAlreadyExistsException(const Component& refused)
    : std::runtime_error(fmt::format("Singleton of type {} already exists. Destroying \"{}\"",
                                     TypeName(typeid(refused)), ScenePathOf(refused))) {}

bool OneGameObject::IsOnlyOneOnPath() const {
    // This component is counted too: alone it gives 1 and true, while another on the same node or
    // a parent gives 2 and false.
    int count = 0;
    for (Ref<Node> node = GetNode(); node; node = node->Parent())
        for (const Ref<OneGameObject>& singleton : node->GetAll<OneGameObject>())
            count += singleton ? 1 : 0;
    return count == 1;
}

} // namespace pitfold
