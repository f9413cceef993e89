#pragma once

#include <memory>

#include "core/object/Ref.h"

namespace pitfold {

class ABTestManager;
class Bootstrapper;
class DynamicDifficultyService;
class IGameResourcesManager;
class IPlayfabManager;
class IPopupManager;
class IProgressionService;
class ISaveGame;
class SessionStart;
class UIManager;

/// Where the battle royale finds each service it uses. Most of them live in the game scene, or come after the event
/// is set up, or change with the scene, so each is looked up when asked and never kept; the pointers may be null.
struct BattleRoyaleServices {
    static const std::shared_ptr<ABTestManager>& Tunables();
    static Ref<Bootstrapper> Boot();
    static DynamicDifficultyService& Difficulty();
    static const std::shared_ptr<IGameResourcesManager>& Resources();
    static IPlayfabManager* Backend();
    static const std::shared_ptr<IPopupManager>& Popups();
    static IProgressionService* Progression();
    static const std::shared_ptr<ISaveGame>& Save();
    static SessionStart* Session();
    static Ref<UIManager> Screens();
};

} // namespace pitfold
