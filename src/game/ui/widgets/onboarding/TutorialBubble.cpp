#include "engine/render/Camera.h"
#include "game/config/IGameManager.h"
#include "game/levelplay/hole/Hole.h"

namespace pitfold {

/// Keeps its node over the player's hole on the screen.
class TutorialBubble final : public Component {
    void LateUpdate() override {
        IGameManager* const game = IGameManager::Instance();
        const Ref<Camera> camera = Camera::Main();
        if (!game || !game->LocalPlayer() || !camera) return;
        GetNode()->SetPosition({Vec2(camera->WorldToScreenPoint(game->LocalPlayer()->GetNode()->Position())), 0});
    }
};
REGISTER_TYPE(TutorialBubble);

} // namespace pitfold
