#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class UIProfileCard;

/// Another player's profile.
class UIExternalProfile : public Component {
public:
    void Describe(Fields& fields) override;

    /// Does nothing for a player whose profile is not in the cache.
    void Show(const std::string& playerId);
    void Hide() { SetActive(false); }
    void Close();

private:
    Ref<Node> _container;
    Ref<UIProfileCard> _card;
};

} // namespace pitfold
