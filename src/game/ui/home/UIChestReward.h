#pragma once

#include "game/meta/shared/Chest.h"

namespace pitfold {

/// Reveals a list of rewards, out of a chest. Granting them is the caller's business.
class UIChestReward : public Component {
public:
    /// Ends when the screen has closed.
    Task<> ShowAsync(ChestType type, std::vector<Chest::RewardObject> rewards, std::string title, bool askConfirmToClose,
                     bool showCollectAnimation);
};

} // namespace pitfold
