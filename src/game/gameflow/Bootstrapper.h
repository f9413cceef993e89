#pragma once

#include "game/registry/FeatureRegistration.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

/// Sets up the meta layer at every boot of the game scene, and disposes of it when that scene goes. It lasts as long
/// as the process.
class Bootstrapper final : public SingletonMB<Bootstrapper> {
public:
    /// Does nothing if there is one.
    static void InitializeGameResourcesManager();
    Task<> Initialize();

    /// The first registered feature of that class that this boot made; null between two boots.
    template <class T>
    std::shared_ptr<T> Feature() const {
        for (const auto& feature : _bootedFeatures)
            if (auto found = std::dynamic_pointer_cast<T>(feature)) return found;
        return nullptr;
    }

private:
    void OnCreate() override { InitializeSingleton(true); }
    void Start() override;
    void InitializeLegacyMeta();
    void OnGameManagerDestroy();

    std::vector<std::shared_ptr<IBootedFeature>> _bootedFeatures;
};

} // namespace pitfold
