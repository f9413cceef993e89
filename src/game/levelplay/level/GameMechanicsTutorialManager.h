#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Explains item mechanics that the player has not met. A tutorial's id is both its screen and its player flag.
class GameMechanicsTutorialManager final : public Component {
public:
    /// Ends when the screens are open, not when they are closed.
    Task<> CheckTutorials(std::vector<std::string> possibleTutorials);
    void ResetTutorialFlags(const std::vector<std::string>& tutorials);
};

} // namespace pitfold
