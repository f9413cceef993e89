#pragma once

#include "game/util/SingletonMB.h"

namespace pitfold {

class UpdatePromptController;

/// Sets up the meta layer at every boot of the game scene, and disposes of it when that scene goes. It lasts as long
/// as the process.
class Bootstrapper final : public SingletonMB<Bootstrapper> {
public:
    /// Does nothing if there is one.
    static void InitializeGameResourcesManager();
    Task<> Initialize();

    /// Null between two boots.
    std::shared_ptr<pitfold::UpdatePromptController> UpdatePromptController() const { return _updatePromptController; }

private:
    void OnCreate() override { InitializeSingleton(true); }
    void Start() override;
    void InitializeLegacyMeta();
    void OnGameManagerDestroy();

    std::shared_ptr<pitfold::UpdatePromptController> _updatePromptController;
};

} // namespace pitfold
