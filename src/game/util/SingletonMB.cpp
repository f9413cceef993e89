#include "game/util/SingletonMB.h"

#include "engine/scene/Scenes.h"

namespace pitfold::detail {

void KeepSingletonAcrossLoads(const Component& singleton) {
    Scenes::KeepAcrossLoads(singleton.GetNode());
}

// Every scene that is loaded again brings its own copy of what outlives scenes: that one goes, as it should.
void DestroyDuplicateSingleton(const Component& duplicate, const std::type_info& type) {
    Log::Info("Another instance of Singleton<{}> detected on GO {}. Destroyed", TypeName(type), duplicate.NodeName());
    duplicate.GetNode()->Destroy();
}

} // namespace pitfold::detail
