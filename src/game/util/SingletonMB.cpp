#include "game/util/SingletonMB.h"

#include "engine/scene/Scenes.h"

namespace pitfold::detail {

void KeepSingletonAcrossLoads(const Component& singleton) {
    Scenes::KeepAcrossLoads(singleton.GetNode());
}

void DestroyDuplicateSingleton(const Component& duplicate, const std::type_info& type) {
    Log::Warning("Another instance of Singleton<{}> detected on GO {}. Destroyed", TypeName(type),
                 duplicate.NodeName());
    duplicate.GetNode()->Destroy();
}

} // namespace pitfold::detail
