#pragma once

#include <memory>

#include "core/object/Ref.h"

namespace pitfold {

class IUIService;
class SeasonPassController;

/// Decides at each boot of the game scene whether this player has a season pass.
namespace SeasonPassInitializationHandler {

/// A controller when the pass is switched on and the player far enough; it may stay uninitialised for lack of a
/// season. Switched off, the golden frame of a pass is taken back. What the controller listens to belongs to `lifetime`.
std::shared_ptr<SeasonPassController> Initialize(Ref<IUIService> uiService, Owner lifetime);

} // namespace SeasonPassInitializationHandler
} // namespace pitfold
