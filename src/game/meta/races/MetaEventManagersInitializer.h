#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Lives in the game scene and, every time that scene starts, asks each weekly event manager to set itself up again
/// for the new scene. The managers outlive the scene; a manager that does not exist yet is looked for again every
/// frame until it does.
class MetaEventManagersInitializer final : public Component {
public:
    /// The managers in the order in which they are asked.
    static constexpr const char* Slots[] = {"ClassicRace", "SoloEvent", "RaceSolo", "FlashEvent"};

    /// What a manager gives for its slot: find the manager and call its scene hook, answering whether it was found.
    using TryInitialize = std::function<bool()>;
    /// Called from a manager's own .cpp at start-up. A slot that nobody fills is passed over.
    struct Registrar {
        Registrar(std::string_view slot, TryInitialize tryInitialize) { SetSlot(slot, std::move(tryInitialize)); }
    };
    /// Fills a slot, or empties it with an empty function, and gives what was there.
    static TryInitialize SetSlot(std::string_view slot, TryInitialize tryInitialize);

    /// Frames waited so far for managers that were not found; for tests.
    int FramesWaited() const { return _framesWaited; }

private:
    void Start() override;
    Routine InitializeManagers();

    int _framesWaited = 0;
};

} // namespace pitfold
